/*
 * Checks how an SVG picture is fitted to a requested pixel size. The first test covers the text
 * step, in which the root tag is rewritten with the new size and with its aspect ratio released.
 * The second draws a real file from a temporary folder, reads pixels back to see the stretch, and
 * then asks for a missing file to check the null result and the single warning.
 */
#include "platform/SvgRasteriser.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/services/Log.h"

// The rasteriser needs no window: SDL_image draws SVG into a plain surface.
namespace {

namespace fs = std::filesystem;
using platform::SvgRasteriser;

struct SizeCase {
    const char* name;
    const char* source;
    const char* sized;
};

TEST(SvgRasteriserTest, TheRootIsSizedAndStretched) {
    // Each source is sized to 30 by 40. The old size and aspect attributes are removed and the new
    // ones go at the end of the tag, while a viewBox that has to be made comes first. Input
    // without a complete root tag comes back unchanged.
    const SizeCase cases[] = {
        {"size and aspect replaced",
         R"(<svg viewBox="0 0 10 20" width="10" height="20" preserveAspectRatio="xMidYMid"><rect/></svg>)",
         R"(<svg viewBox="0 0 10 20" width="30" height="40" preserveAspectRatio="none"><rect/></svg>)"},
        {"viewBox made from the document size",
         R"(<svg width='10' height="5"/>)",
         R"(<svg viewBox="0 0 10.000000 5.000000" width="30" height="40" preserveAspectRatio="none"/>)"},
        {"no size, no viewBox",
         R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="40" preserveAspectRatio="none"></svg>)"},
        {"a prolog and an <svgx> tag are not the root",
         R"(<?xml version="1.0"?><svgx/><svg width="1" height="1" viewBox="0 0 1 1"/>)",
         R"(<?xml version="1.0"?><svgx/><svg viewBox="0 0 1 1" width="30" height="40" preserveAspectRatio="none"/>)"},
        {"an unterminated attribute is left alone", R"(<svg width="10)", R"(<svg width="10)"},
        {"no root at all", "<html/>", "<html/>"},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SvgRasteriser::SizedSvg(c.source, 30, 40), c.sized);
    }
}

TEST(SvgRasteriserTest, RasterisesAtTheAskedSizeAndReportsAMissingPictureOnce) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("crema-svg-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "half.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                                       R"(<rect width="5" height="10" fill="#ffffff"/></svg>)";

    auto sink = std::make_shared<engine::CapturingLogSink>();
    auto previous = engine::Log::SetSink(sink);
    SvgRasteriser rasteriser(dir.string());
    SDL_Surface* s = rasteriser.Rasterise("half", 40, 8);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 40);
    EXPECT_EQ(s->h, 8);
    // Stretched: the left half of the document is the left half of the surface.
    ASSERT_EQ(s->format->BytesPerPixel, 4);
    auto alphaAt = [s](int x, int y) {
        const Uint32 pixel = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
        return a;
    };
    // The rectangle fills half of the document's width, so stretched to 40 pixels it covers
    // columns 0 to 19. Had the aspect been kept, the picture would be at most 8 pixels wide and
    // could not fill both halves this way.
    EXPECT_GT(alphaAt(10, 4), 200);
    EXPECT_LT(alphaAt(30, 4), 50);
    SDL_FreeSurface(s);

    // Both calls must return null, yet only the first may log a warning.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rasteriser.Rasterise("missing", 10, 10), nullptr);
    }
    engine::Log::SetSink(previous);
    fs::remove_all(dir);

    std::vector<std::string> warnings;
    for (const auto& e : sink->Entries()) {
        if (e.level == engine::LogLevel::Warning) warnings.push_back(e.line);
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Picture not found: " + (dir / "missing.svg").string()), std::string::npos) << warnings[0];
    EXPECT_EQ(rasteriser.Rasterised(), 1u);   // a missing file is never handed to SDL_image
}

}  // namespace
