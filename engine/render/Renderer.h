#pragma once
#include <string>

#include "engine/render/DrawList.h"

namespace engine {

// The drawing half of a back end: a frame in, shown.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws one frame and shows it (vsync where the back end has it).
    virtual void Present(const DrawList& list) = 0;
    // Writes the last presented frame as PNG. Returns false and fills error on failure.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
};

}  // namespace engine
