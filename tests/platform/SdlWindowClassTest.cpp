#include "platform/SdlWindow.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, ...) would break its headers.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The desktop entry's StartupWMClass names this class; a desktop matches the window to its
// launcher and icon by it. xprop reads it as the window manager does.
TEST(SdlWindowClassTest, WindowCarriesTheDesktopEntrysClass) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && std::strcmp(driver, "x11") != 0) {
        GTEST_SKIP() << "SDL_VIDEODRIVER is " << driver;
    }
    ::unsetenv("SDL_VIDEO_X11_WMCLASS");
    platform::SdlWindow window("Crema Works", 120, 90, std::nullopt, std::nullopt);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window.Handle(), &info)) << SDL_GetError();
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);

    const std::string command = "xprop -id " + std::to_string(info.info.x11.window) + " WM_CLASS 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ASSERT_EQ(::pclose(pipe), 0) << out;
    const std::string expected = std::string("\"") + CREMA_WINDOW_CLASS + "\", \"" + CREMA_WINDOW_CLASS + "\"";
    EXPECT_NE(out.find(expected), std::string::npos) << out;
}

}  // namespace
