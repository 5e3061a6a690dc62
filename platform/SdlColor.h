#pragma once
#include <SDL2/SDL_pixels.h>

#include <algorithm>

#include "engine/render/DrawList.h"

namespace platform {

// Engine colours (0..1 floats) as SDL's bytes, rounded.
inline Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

inline SDL_Color ToSdl(const engine::Color& c) {
    return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

}  // namespace platform
