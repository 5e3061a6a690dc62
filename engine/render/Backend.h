#pragma once
#include "engine/input/Platform.h"
#include "engine/render/Renderer.h"

namespace engine {

// What the host drives each frame: events in from the platform, a frame out to the renderer.
class Backend : public Platform, public Renderer {};

}  // namespace engine
