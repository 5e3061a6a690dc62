/*
 * Emits one texture command, passing a raw pointer, so the texture must outlive the use of that
 * command.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/StreamingTexture.h"
#include "engine/ui/DrawTarget.h"

namespace engine {

void RawImage::AppendDrawCommands(DrawTarget& target) const {
    if (!texture || color.a <= 0) return;
    DrawCommand& cmd = target.Add();
    cmd.kind = DrawCommand::Kind::Texture;
    cmd.texture = texture.get();
    cmd.color = color;
}

}  // namespace engine
