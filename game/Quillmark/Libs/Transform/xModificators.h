#pragma once
#include "engine/core/RectTransform.h"

namespace Quillmark::Transform {

class xModificators {
public:
    // Local position zero, local rotation none, local scale one. Anchors and size stay.
    static void Reset(engine::RectTransform& Value);
};

}  // namespace Quillmark::Transform
