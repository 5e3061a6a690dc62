#pragma once
#include "engine/ui/CameraProjection.h"

namespace Quillmark::Adaptation {

class xCamera {
public:
    // Sizes an orthographic view so that HorizontalResolution pixels of art (at 100 pixels per
    // unit) fill the screen's width: HorizontalResolution / (width / height) / 200.
    static void AdaptWidth(engine::CameraProjection& Value, float HorizontalResolution);
};

}  // namespace Quillmark::Adaptation
