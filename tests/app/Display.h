#pragma once
#include <cstdlib>
#include <string>

namespace apptest {

// A window can be opened: an X display, or SDL's offscreen driver.
inline bool DisplayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return std::getenv("DISPLAY") || (driver && std::string(driver) == "offscreen");
}

}  // namespace apptest
