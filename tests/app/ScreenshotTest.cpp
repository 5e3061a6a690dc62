// The real crema program, windowed, writing its last frame to a PNG. CI runs it under Xvfb; without
// a display it is skipped.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Display.h"
#include "TempFolder.h"

namespace {

using apptest::DisplayAvailable;

// A decoded PNG as RGBA pixels.
class Png {
public:
    explicit Png(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return;
        width = rgba->w;
        height = rgba->h;
        pixels.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = row + x * 4;
                pixels[static_cast<size_t>(y) * width + x] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            }
        }
        SDL_FreeSurface(rgba);
    }
    bool loaded() const { return !pixels.empty(); }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Distinct colours in rows [y0, y1), and the share of the commonest one.
    void Colours(int y0, int y1, size_t& distinct, double& commonest) const {
        std::map<uint32_t, size_t> count;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < width; ++x) ++count[At(x, y)];
        }
        size_t most = 0;
        for (const auto& [colour, n] : count) most = std::max(most, n);
        distinct = count.size();
        commonest = static_cast<double>(most) / (static_cast<double>(y1 - y0) * width);
    }

    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DisplayAvailable()) GTEST_SKIP() << "no display (DISPLAY unset, SDL_VIDEODRIVER not offscreen)";
    }
    // Runs crema windowed, with env (VAR=value ...) before it; returns its exit status, its stderr in err.
    int Crema(const std::string& args, const std::string& env = "") {
        const std::string errFile = folder / "stderr.txt";
        // In a sanitized build the system's GL driver and D-Bus keep memory to the end of the
        // process, in stacks that cannot be named for suppression; the App's own leaks are checked
        // by the headless tests in this process.
        const std::string cmd = env + " ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 '" + CREMA_BINARY + "' --seed 7 --data-dir '" + (folder / "data") + "' " +
                                args + " 2>'" + errFile + "'";
        const int status = std::system(cmd.c_str());
        err = apptest::TempFolder::Read(errFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    apptest::TempFolder folder;
    std::string err;
};

TEST_F(ScreenshotTest, TheLastFrameIsWrittenAtTheWindowSize) {
    const std::string shot = folder / "shot.png";
    ASSERT_EQ(Crema("--frames 30 --screenshot '" + shot + "'"), 0) << err;
    const Png png(shot);
    ASSERT_TRUE(png.loaded()) << IMG_GetError();
    EXPECT_EQ(png.width, 540);
    EXPECT_EQ(png.height, 960);
    // The game, not a cleared window: art and text in many colours, no colour covering the frame.
    size_t distinct = 0;
    double commonest = 0;
    png.Colours(0, png.height, distinct, commonest);
    EXPECT_GT(distinct, 100u);
    EXPECT_LT(commonest, 0.5);
}

TEST_F(ScreenshotTest, AWindowedRunLogsWhenItsFirstFrameWasPresented) {
    ASSERT_EQ(Crema("--frames 3"), 0) << err;
    // Exactly one line "[info] first frame presented after N ms" (no std::regex: g++ 12 warns
    // inside it in the sanitizer build).
    const std::string prefix = "[info] first frame presented after ";
    int lines = 0;
    for (size_t at = err.find(prefix); at != std::string::npos; at = err.find(prefix, at + 1)) {
        const size_t digits = at + prefix.size();
        size_t end = digits;
        while (end < err.size() && std::isdigit(static_cast<unsigned char>(err[end]))) ++end;
        EXPECT_GT(end, digits) << err;
        EXPECT_EQ(err.compare(end, 4, " ms\n"), 0) << err;
        ++lines;
    }
    EXPECT_EQ(lines, 1) << err;
    // Nobody sees a headless frame.
    ASSERT_EQ(Crema("--headless --frames 3"), 0) << err;
    EXPECT_EQ(err.find("first frame"), std::string::npos) << err;
}

// The window is made while the store opens and the scene is built: a start where either fails
// ends at once with the one error line, the game's own first, as when the window came after it.
TEST_F(ScreenshotTest, AWindowedStartThatFailsEndsWithOneErrorLine) {
    const std::string store = folder / "data/prefs.sqlite";
    const std::string storeError = "crema: KeyValueStore: cannot open \"" + store + "\": unable to open database file";
    struct Case {
        const char* name;
        const char* env;
        bool storeIsAFolder;
        std::string error;   // the start of the last line
    };
    const std::vector<Case> cases = {
        {"NoVideo", "SDL_VIDEODRIVER=no-such-driver", false, "crema: SDL video could not start: "},
        {"StoreIsAFolder", "", true, storeError},
        {"Both", "SDL_VIDEODRIVER=no-such-driver", true, storeError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder / "data");
        if (c.storeIsAFolder) std::filesystem::create_directories(store);
        EXPECT_EQ(Crema("--frames 3", c.env), 1) << err;
        ASSERT_FALSE(err.empty());
        const size_t last = err.rfind('\n', err.size() - 2);
        const std::string lastLine = err.substr(last == std::string::npos ? 0 : last + 1);
        EXPECT_EQ(lastLine.compare(0, c.error.size(), c.error), 0) << err;
        EXPECT_EQ(err.find("crema: "), err.rfind("crema: ")) << err;
        EXPECT_EQ(err.find("first frame"), std::string::npos) << err;
    }
}

TEST_F(ScreenshotTest, AWindowOfAnotherShapeIsLetterboxed) {
    // 360 x 800 is taller than 9:16: the canvas is 360 x 640 in the middle, bars of 80 rows above
    // and below in one colour.
    const std::string shot = folder / "tall.png";
    ASSERT_EQ(Crema("--window 360x800 --frames 5 --screenshot '" + shot + "'"), 0) << err;
    const Png png(shot);
    ASSERT_TRUE(png.loaded()) << IMG_GetError();
    ASSERT_EQ(png.width, 360);
    ASSERT_EQ(png.height, 800);
    size_t distinct = 0;
    double commonest = 0;
    png.Colours(0, 78, distinct, commonest);
    EXPECT_EQ(distinct, 1u) << "top bar";
    png.Colours(722, 800, distinct, commonest);
    EXPECT_EQ(distinct, 1u) << "bottom bar";
    EXPECT_EQ(png.At(0, 0), png.At(359, 799));
    png.Colours(82, 718, distinct, commonest);
    EXPECT_GT(distinct, 50u) << "the canvas";
}

TEST_F(ScreenshotTest, TheWindowOpensAsItWasLeftAndF11FillsTheScreen) {
    const std::string shot = folder / "shot.png";
    const std::string remembered = folder / "data/window.json";
    // No file yet: the default size, and quitting remembers it.
    ASSERT_EQ(Crema("--frames 2 --screenshot '" + shot + "'"), 0) << err;
    EXPECT_NE(apptest::TempFolder::Read(remembered).find("\"width\":540"), std::string::npos);

    folder.Write("data/window.json", R"({"x":10,"y":20,"width":360,"height":640})");
    ASSERT_EQ(Crema("--frames 2 --screenshot '" + shot + "'"), 0) << err;
    EXPECT_EQ(Png(shot).width, 360);
    EXPECT_EQ(Png(shot).height, 640);

    // --window wins over the remembered size, and is what the next start remembers.
    ASSERT_EQ(Crema("--window 270x480 --frames 2 --screenshot '" + shot + "'"), 0) << err;
    EXPECT_EQ(Png(shot).width, 270);
    ASSERT_EQ(Crema("--frames 2 --screenshot '" + shot + "'"), 0) << err;
    EXPECT_EQ(Png(shot).height, 480);

    // Full screen covers the whole display; the window's own size is what is remembered.
    const std::string input = folder.Write("f11.txt", "0 key F11\n");
    ASSERT_EQ(Crema("--input '" + input + "' --frames 10 --screenshot '" + shot + "'"), 0) << err;
    const Png full(shot);
    EXPECT_GT(full.width, 270);
    EXPECT_GT(full.height, 480);
    ASSERT_EQ(Crema("--frames 2 --screenshot '" + shot + "'"), 0) << err;
    EXPECT_EQ(Png(shot).width, 270);
    // And out of full screen again, the window has its own size back.
    folder.Write("f11.txt", "0 key F11\n5 key F11\n");
    ASSERT_EQ(Crema("--input '" + input + "' --frames 10 --screenshot '" + shot + "'"), 0) << err;
    EXPECT_EQ(Png(shot).width, 270);
    EXPECT_EQ(Png(shot).height, 480);

    // A damaged file is named in a warning and the window opens at the default size.
    for (const char* damaged : {"{\"x\":1,", R"({"x":1,"y":2,"width":5,"height":640})", "[]"}) {
        folder.Write("data/window.json", damaged);
        ASSERT_EQ(Crema("--frames 2 --screenshot '" + shot + "'"), 0) << err;
        EXPECT_NE(err.find("window.json is damaged"), std::string::npos) << damaged << ": " << err;
        EXPECT_EQ(Png(shot).width, 540) << damaged;
    }
}

}  // namespace
