#pragma once
#include "engine/render/DrawList.h"
#include "engine/ui/RectGeometry.h"

namespace engine {

class CameraProjection;

// Where one object's graphics draw this frame: its rectangle in window pixels and the clip of the
// masks above it. Worked out on the first command, since most objects draw nothing.
class DrawTarget {
public:
    DrawTarget(DrawList& list, const CameraProjection& camera, const RectGeometry& geometry, const Rect* clip);

    // A new command over the object's rectangle, carrying its clip; the caller fills in the rest.
    DrawCommand& Add();
    // Canvas units to window pixels at this object's vertical scale, for sizes such as a font's.
    float ToPixels(float canvasUnits) const;
    // The object's rectangle in its own units, before any scale.
    Vector2 Size() const { return geometry_.size; }

private:
    DrawList& list_;
    const CameraProjection& camera_;
    const RectGeometry& geometry_;
    const Rect* clip_;
    bool placed_ = false;
    PixelRect rect_;
    PixelRect clipPixels_;
};

}  // namespace engine
