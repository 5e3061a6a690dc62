#include "platform/SvgRasteriser.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/services/Log.h"
#include "platform/PicturePrefetch.h"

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
    EXPECT_GT(alphaAt(10, 4), 200);
    EXPECT_LT(alphaAt(30, 4), 50);
    SDL_FreeSurface(s);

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

// Two small documents of different art, in a temp folder, for the batch and prefetch tests.
class SvgBatchTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("crema-svg-batch-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "ring.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                                            R"(<circle cx="5" cy="5" r="4" fill="none" stroke="#ff8000"/></svg>)";
        std::ofstream(dir_ / "bars.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)"
                                            R"(<rect width="1" height="4" fill="#00ff00"/>)"
                                            R"(<rect x="2" width="1" height="4" fill="#0000ff"/></svg>)";
        previous_ = engine::Log::SetSink(sink_);
    }
    void TearDown() override {
        engine::Log::SetSink(previous_);
        fs::remove_all(dir_);
    }

    // The same picture rasterised alone, on this thread.
    static bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
        if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
        for (int y = 0; y < a->h; ++y) {
            if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                            static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                            static_cast<std::size_t>(a->w) * a->format->BytesPerPixel) != 0) {
                return false;
            }
        }
        return true;
    }
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& e : sink_->Entries()) {
            if (e.level == engine::LogLevel::Warning) out.push_back(e.line);
        }
        return out;
    }

    fs::path dir_;
    std::shared_ptr<engine::CapturingLogSink> sink_ = std::make_shared<engine::CapturingLogSink>();
    std::shared_ptr<engine::LogSink> previous_;
};

TEST_F(SvgBatchTest, ABatchGivesWhatOneAtATimeGivesInRequestOrder) {
    const std::vector<SvgRasteriser::Request> requests = {
        {"ring", 40, 40}, {"bars", 13, 7}, {"missing", 10, 10}, {"ring", 40, 40}, {"ring", 3, 50}, {"bars", 200, 120},
    };
    for (unsigned threads : {1u, 4u, 64u}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        sink_->Clear();
        SvgRasteriser batch(dir_.string());
        SvgRasteriser single(dir_.string());
        std::vector<SDL_Surface*> surfaces = batch.RasteriseAll(requests, threads);
        ASSERT_EQ(surfaces.size(), requests.size());
        for (std::size_t i = 0; i < requests.size(); ++i) {
            SCOPED_TRACE(std::string(requests[i].name) + " " + std::to_string(i));
            SDL_Surface* alone = single.Rasterise(requests[i].name, requests[i].w, requests[i].h);
            if (requests[i].name == "missing") {
                EXPECT_EQ(surfaces[i], nullptr);
            } else {
                ASSERT_NE(surfaces[i], nullptr);
                EXPECT_EQ(surfaces[i]->w, requests[i].w);
                EXPECT_EQ(surfaces[i]->h, requests[i].h);
                EXPECT_TRUE(SamePixels(surfaces[i], alone));
            }
            SDL_FreeSurface(alone);
            SDL_FreeSurface(surfaces[i]);
        }
        EXPECT_EQ(batch.Rasterised(), 5u);   // the missing one is never handed to SDL_image
        // One warning from each rasteriser, both naming the missing file.
        const auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_NE(warnings[0].find((dir_ / "missing.svg").string()), std::string::npos) << warnings[0];
    }
}

TEST_F(SvgBatchTest, APrefetchHandsOverEachPictureOnceAndLogsNothing) {
    const std::vector<SvgRasteriser::Request> requests = {
        {"bars", 30, 20}, {"missing", 8, 8}, {"bars", 30, 20}, {"ring", 64, 64}, {"bars", 31, 20},
    };
    platform::PicturePrefetch prefetch(dir_.string(), requests, 3);
    std::vector<platform::PicturePrefetch::Picture> pictures = prefetch.Take();
    ASSERT_EQ(pictures.size(), 3u);   // no duplicate, no missing picture
    SvgRasteriser single(dir_.string());
    const SvgRasteriser::Request expected[] = {{"bars", 30, 20}, {"ring", 64, 64}, {"bars", 31, 20}};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures[i].name, expected[i].name);
        EXPECT_EQ(pictures[i].w, expected[i].w);
        EXPECT_EQ(pictures[i].h, expected[i].h);
        SDL_Surface* alone = single.Rasterise(expected[i].name, expected[i].w, expected[i].h);
        EXPECT_TRUE(SamePixels(pictures[i].surface, alone));
        SDL_FreeSurface(alone);
        SDL_FreeSurface(pictures[i].surface);
    }
    EXPECT_TRUE(Warnings().empty()) << "the missing picture is the cache's to report";
    EXPECT_TRUE(prefetch.Take().empty());

    // Dropped untaken: what it rasterised is freed with it (the leak check sees it otherwise).
    platform::PicturePrefetch untaken(dir_.string(), requests, 2);
}

}  // namespace
