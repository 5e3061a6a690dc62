#pragma once
#include "engine/core/RectTransform.h"

namespace Quillmark::Transform {

class xRender {
public:
    // True when the main camera sees the object's position: viewport x and y within 0..1 (the
    // whole window, letterbox included) and a depth of 0 or more.
    static bool OnScreen(const engine::RectTransform& Value);
};

}  // namespace Quillmark::Transform
