#pragma once
#include <memory>

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

class StreamingTexture;

// A texture that the game side rewrites while it shows (a video frame), stretched over the
// object's rectangle and multiplied by color. Nothing is drawn until it has a texture.
class RawImage : public ComponentOf<RawImage, Graphic> {
public:
    std::shared_ptr<StreamingTexture> texture;
    Color color;
    bool raycastTarget = true;

    bool IsRaycastTarget() const override { return raycastTarget; }
    void AppendDrawCommands(DrawTarget& target) const override;
};

}  // namespace engine
