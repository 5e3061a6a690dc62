// The scene refers to these pictures by name; they are rasterised by SDL_image's SVG reader,
// which has its own limits. These checks need no display.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path AssetDir() {
    if (const char* dir = std::getenv("CREMA_TEST_ASSETS")) return dir;
    return CREMA_ASSET_DIR;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Rasterised as RGBA bytes; w, h of 0 use the document's own size.
Surface Rasterise(const std::string& name, int w = 0, int h = 0) {
    const std::string text = ReadText(AssetDir() / (name + ".svg"));
    if (text.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    Surface rgba(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(raw);
    return rgba;
}

const Uint8* Px(const Surface& s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
}

double Saturation(const Uint8* p) {
    const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    return hi == 0 ? 0.0 : static_cast<double>(hi - lo) / hi;
}

const char* const kArt[] = {
    "machine", "machine_upgrade", "cup_coffee", "cup_fill", "cup_cake", "cake_fill", "steam", "belt",
    "belt_upgrade", "glass_active", "glass_inactive", "lock", "icon_production_on", "icon_production_off",
    "icon_revenue_on", "icon_revenue_off", "icon_conveyor_on", "icon_conveyor_off", "icon_reload_on",
    "icon_reload_off", "reload_icon", "bar_back", "bar_fill", "button", "button_round", "panel", "rush_line",
    "rush_splash", "stage_back", "hud_back", "coin", "level_star", "floor_back",
    // One line per feature's art, so that branches adding art merge cleanly.
    "bonus_cup1", "bonus_cup2", "bonus_cup3", "bonus_cup4",
    "settings_gear",
    "status_0", "status_1", "status_2", "status_3", "status_4", "status_5", "status_6", "status_7", "status_8",
    "status_9", "status_hand",
    "ad_house", "ad_banner",
    "ads_button", "ad_play",
    "boost_money", "boost_speed", "boost_ring",
};

TEST(AssetArtTest, EveryPictureTheSceneUsesRasterisesVisibly) {
    for (const char* name : kArt) {
        SCOPED_TRACE(name);
        Surface native = Rasterise(name);
        ASSERT_TRUE(native) << IMG_GetError();
        long visible = 0;
        for (int y = 0; y < native->h; ++y) {
            for (int x = 0; x < native->w; ++x) visible += Px(native, x, y)[3] > 0;
        }
        // Even the thin streaks cover a good part of their box.
        EXPECT_GT(visible, static_cast<long>(native->w) * native->h / 20);
        EXPECT_TRUE(Rasterise(name, 37, 23));
    }
}

// Every <linearGradient ...> and <radialGradient ...> start tag of an SVG text.
std::vector<std::string> GradientTags(const std::string& text) {
    std::vector<std::string> tags;
    for (const char* open : {"<linearGradient", "<radialGradient"}) {
        for (size_t p = text.find(open); p != std::string::npos; p = text.find(open, p + 1)) {
            const size_t end = text.find('>', p);
            tags.push_back(text.substr(p, end == std::string::npos ? std::string::npos : end - p + 1));
        }
    }
    return tags;
}

// SDL_image draws a gradient with bare-number coordinates (x2="1") as one flat colour.
TEST(AssetArtTest, GradientCoordinatesArePercentagesOrUserSpace) {
    int gradients = 0;
    for (const auto& entry : fs::directory_iterator(AssetDir())) {
        if (entry.path().extension() != ".svg") continue;
        for (const std::string& tag : GradientTags(ReadText(entry.path()))) {
            ++gradients;
            if (tag.find("gradientUnits=\"userSpaceOnUse\"") != std::string::npos) continue;
            for (const char* name : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
                const std::string key = std::string(" ") + name + "=\"";
                const size_t at = tag.find(key);
                if (at == std::string::npos) continue;
                const size_t from = at + key.size();
                const std::string value = tag.substr(from, tag.find('"', from) - from);
                EXPECT_TRUE(!value.empty() && value.back() == '%')
                    << entry.path().filename() << ": " << name << "=\"" << value << "\" in " << tag;
            }
        }
    }
    EXPECT_GT(gradients, 0);
}

// The scene scrolls the belt by shifting it up to 90 units and wrapping.
TEST(AssetArtTest, BeltsRepeatEveryNinetyUnits) {
    for (const char* name : {"belt", "belt_upgrade"}) {
        SCOPED_TRACE(name);
        Surface belt = Rasterise(name, 1200, 80);
        ASSERT_TRUE(belt);
        ASSERT_EQ(belt->w, 1200);
        ASSERT_EQ(belt->h, 80);
        int worst = 0;
        for (int y = 0; y < belt->h; ++y) {
            for (int x = 0; x + 90 < belt->w; ++x) {
                const Uint8* a = Px(belt, x, y);
                const Uint8* b = Px(belt, x + 90, y);
                for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
            }
        }
        EXPECT_LE(worst, 3);
    }
}

// The liquid (or cake) is drawn with a vertical fill over the empty outline: it must land where
// the outline is see-through, and the outline's middle must not hide it.
TEST(AssetArtTest, FillsSitInTheSeeThroughPartOfTheirOutline) {
    const std::pair<const char*, const char*> pairs[] = {{"cup_coffee", "cup_fill"}, {"cup_cake", "cake_fill"}};
    for (const auto& [outlineName, fillName] : pairs) {
        SCOPED_TRACE(outlineName);
        Surface outline = Rasterise(outlineName, 240, 240);
        Surface fill = Rasterise(fillName, 240, 240);
        ASSERT_TRUE(outline && fill);
        ASSERT_EQ(outline->w, fill->w);
        ASSERT_EQ(outline->h, fill->h);
        // Away from the fill's rim, where the outline's stroke may overlap it by design.
        auto solidAround = [&](int x, int y) {
            for (int dy = -4; dy <= 4; ++dy) {
                for (int dx = -4; dx <= 4; ++dx) {
                    int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= fill->w || py >= fill->h || Px(fill, px, py)[3] < 200) return false;
                }
            }
            return true;
        };
        long filled = 0, showing = 0;
        for (int y = 0; y < fill->h; ++y) {
            for (int x = 0; x < fill->w; ++x) {
                if (!solidAround(x, y)) continue;
                ++filled;
                showing += Px(outline, x, y)[3] < 40;
            }
        }
        ASSERT_GT(filled, 240L * 240 / 10);
        EXPECT_GT(static_cast<double>(showing) / filled, 0.97);
    }
}

TEST(AssetArtTest, OffIconsAreGreyAndOnIconsColourful) {
    for (const char* kind : {"production", "revenue", "conveyor", "reload"}) {
        SCOPED_TRACE(kind);
        auto meanSaturation = [](const Surface& s) {
            double sum = 0;
            long n = 0;
            for (int y = 0; y < s->h; ++y) {
                for (int x = 0; x < s->w; ++x) {
                    const Uint8* p = Px(s, x, y);
                    if (p[3] < 250) continue;
                    sum += Saturation(p);
                    ++n;
                }
            }
            return n ? sum / n : 0.0;
        };
        Surface on = Rasterise(std::string("icon_") + kind + "_on");
        Surface off = Rasterise(std::string("icon_") + kind + "_off");
        ASSERT_TRUE(on && off);
        EXPECT_LT(meanSaturation(off), 0.12);
        EXPECT_GT(meanSaturation(on), 0.3);
    }
}

// Buttons and cards take their colour from the tint, so they are drawn in greys only.
TEST(AssetArtTest, TintableArtHasNoColourOfItsOwn) {
    for (const char* name : {"button", "button_round", "panel"}) {
        SCOPED_TRACE(name);
        Surface s = Rasterise(name);
        ASSERT_TRUE(s);
        int worst = 0;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                const Uint8* p = Px(s, x, y);
                if (p[3] == 0) continue;
                worst = std::max(worst, std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}));
            }
        }
        EXPECT_LE(worst, 4);
        EXPECT_GT(Px(s, s->w / 2, s->h / 3)[0], 240);   // white where the tint shows
    }
}

}  // namespace
