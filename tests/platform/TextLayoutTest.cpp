#include "platform/TextLayout.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/TextCache.h"
#include "platform/TextureAtlas.h"

// Text layout and its cache need a font and, for the cache, a renderer; a software renderer on a
// plain surface gives a real one without any window or display.
namespace {

using engine::Color;
using engine::DrawCommand;
using engine::HAlign;
using engine::TextRun;
using platform::TextCache;
using platform::TextLayout;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        if (TextLayout::FindSystemFont().empty()) GTEST_SKIP() << "no DejaVu font installed";
        layout_ = std::make_unique<TextLayout>("");
        font_ = layout_->Font(20, 0);
        ASSERT_NE(font_, nullptr);
    }

    // The texts of each line's pieces.
    std::vector<std::vector<std::string>> Lines(const std::vector<TextRun>& runs, int wrapWidth) {
        std::vector<std::vector<std::string>> out;
        for (const TextLayout::Line& line : layout_->LayOut(font_, runs, wrapWidth, 1.0f)) {
            out.emplace_back();
            for (const TextLayout::Piece& piece : line.pieces) out.back().push_back(piece.text);
        }
        return out;
    }

    // Leftmost and rightmost columns with ink in rows [y0, y1) of a surface; -1 when none.
    static std::pair<int, int> InkColumns(SDL_Surface* s, int y0, int y1) {
        int first = -1, last = -1;
        for (int y = y0; y < y1 && y < s->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                if ((row[x] >> 24) < 128) continue;
                if (first < 0 || x < first) first = x;
                last = std::max(last, x);
            }
        }
        return {first, last};
    }

    std::unique_ptr<TextLayout> layout_;
    TTF_Font* font_ = nullptr;
};

struct WrapCase {
    const char* name;
    std::vector<TextRun> runs;
    int wrapWidth;
    std::vector<std::vector<std::string>> lines;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndNewlinesOnly) {
    // A wrap width of one pixel puts every word on a line of its own, whatever the font's metrics.
    const WrapCase cases[] = {
        {"no width, no wrap", {{"coffee beans roast", kWhite}}, 0, {{"coffee beans roast"}}},
        {"wide enough", {{"AB CD", kWhite}}, 4000, {{"AB CD"}}},
        {"every word its line", {{"coffee beans  roast", kWhite}}, 1, {{"coffee"}, {"beans"}, {"roast"}}},
        {"newlines, an empty line", {{"AB\n\nCD", kWhite}}, 0, {{"AB"}, {}, {"CD"}}},
        {"a word across runs stays whole", {{"$12", kRed}, {"k", kGreen}}, 1, {{"$12", "k"}}},
        {"space takes the next word's colour", {{"Red ", kRed}, {"Green", kGreen}}, 0, {{"Red", " Green"}}},
        {"runs of one colour merge", {{"Level ", kWhite}, {"7", kWhite}}, 0, {{"Level 7"}}},
        {"leading spaces are kept", {{"  x", kWhite}}, 0, {{"  x"}}},
        {"tabs are spaces", {{"a\tb", kWhite}}, 0, {{"a b"}}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.runs, c.wrapWidth), c.lines);
    }
}

TEST_F(TextLayoutTest, LineBreaksFollowTheMeasuredWidth) {
    // A line is as wide as its words and the spaces between them, measured apart.
    auto width = [this](const char* s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font_, s, &w, &h);
        return w;
    };
    const int pair = width("coffee") + width(" ") + width("beans");
    const std::vector<TextRun> runs{{"coffee beans coffee", kWhite}};
    EXPECT_EQ(Lines(runs, pair), (std::vector<std::vector<std::string>>{{"coffee beans"}, {"coffee"}}));
    EXPECT_EQ(Lines(runs, pair - 1), (std::vector<std::vector<std::string>>{{"coffee"}, {"beans"}, {"coffee"}}));
}

TEST_F(TextLayoutTest, RunColoursAreRelativeToTheMostOpaqueRun) {
    const std::vector<TextRun> runs{{"a ", Color{1, 1, 1, 0.5f}}, {"b", Color{1, 0, 0, 0.25f}}};
    const auto lines = layout_->LayOut(font_, runs, 0, 0.5f);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].pieces.size(), 2u);
    EXPECT_EQ(lines[0].pieces[0].color.a, 255);
    EXPECT_EQ(lines[0].pieces[1].color.a, 128);
    EXPECT_EQ(lines[0].pieces[1].color.r, 255);
    EXPECT_EQ(lines[0].pieces[1].color.g, 0);
}

TEST_F(TextLayoutTest, RenderSizesAlignsAndFadesTheLines) {
    const int lineSkip = TTF_FontLineSkip(font_), fontHeight = TTF_FontHeight(font_);
    SDL_Surface* one = layout_->Render({{"AB CD", kWhite}}, 20, 0, HAlign::Left, 1.0f, 0);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->h, fontHeight);
    SDL_FreeSurface(one);

    // A narrow line over a wide one: where the narrow one's ink lies says the alignment.
    const std::vector<TextRun> runs{{"i\nWWWW", kWhite}};
    for (HAlign align : {HAlign::Left, HAlign::Center, HAlign::Right}) {
        SCOPED_TRACE(static_cast<int>(align));
        SDL_Surface* s = layout_->Render(runs, 20, 0, align, 1.0f, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->h, lineSkip + fontHeight);
        const auto [first, last] = InkColumns(s, 0, lineSkip);
        ASSERT_GE(first, 0);
        const int middle = (first + last) / 2;
        switch (align) {
        case HAlign::Left: EXPECT_LT(last, s->w / 4); break;
        case HAlign::Center: EXPECT_NEAR(middle, s->w / 2, 3); break;
        case HAlign::Right: EXPECT_GT(first, s->w * 3 / 4); break;
        }
        SDL_FreeSurface(s);
    }

    // A run at half the label's alpha is drawn at half coverage.
    SDL_Surface* faded = layout_->Render({{"WW", Color{1, 1, 1, 0.5f}}}, 20, 0, HAlign::Left, 1.0f, 0);
    ASSERT_NE(faded, nullptr);
    Uint32 strongest = 0;
    for (int y = 0; y < faded->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(faded->pixels) + y * faded->pitch);
        for (int x = 0; x < faded->w; ++x) strongest = std::max(strongest, row[x] >> 24);
    }
    EXPECT_NEAR(static_cast<int>(strongest), 128, 2);
    SDL_FreeSurface(faded);

    // Nothing that would show: no surface.
    EXPECT_EQ(layout_->Render({{"", kWhite}}, 20, 0, HAlign::Left, 1.0f, 0), nullptr);
    EXPECT_EQ(layout_->Render({{"   ", kWhite}}, 20, 0, HAlign::Left, 1.0f, 0), nullptr);
}

// Every size is served by the one open font, set to the size asked for: after any order of sizes a
// label's glyphs are those of the font opened at that size on its own.
TEST_F(TextLayoutTest, OneFontServesEverySizeAsIfOpenedAtIt) {
    auto pixels = [](SDL_Surface* s) {
        std::vector<Uint32> out;
        if (!s) return out;
        for (int y = 0; y < s->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            out.insert(out.end(), row, row + s->w);
        }
        out.push_back(static_cast<Uint32>(s->w));
        SDL_FreeSurface(s);
        return out;
    };
    const char* text = "Level 12: $4.5k";
    for (int size : {34, 12, 20, 34, 9, 12}) {
        SCOPED_TRACE(size);
        TTF_Font* shared = layout_->Font(size, 1);
        ASSERT_EQ(shared, font_);
        TTF_Font* alone = TTF_OpenFont(layout_->FontPath().c_str(), size);
        ASSERT_NE(alone, nullptr);
        EXPECT_EQ(TTF_FontHeight(shared), TTF_FontHeight(alone));
        EXPECT_EQ(TTF_FontLineSkip(shared), TTF_FontLineSkip(alone));
        const std::vector<Uint32> got = pixels(TTF_RenderUTF8_Blended(shared, text, SDL_Color{255, 255, 255, 255}));
        const std::vector<Uint32> want = pixels(TTF_RenderUTF8_Blended(alone, text, SDL_Color{255, 255, 255, 255}));
        ASSERT_FALSE(want.empty());
        EXPECT_TRUE(got == want);
        TTF_CloseFont(alone);
    }
    // The sizes in use are counted, and the ones not used since go.
    EXPECT_EQ(layout_->Fonts(), 5u);   // 16 from the start-up check, 34, 12, 20, 9
    layout_->Evict(1);
    EXPECT_EQ(layout_->Fonts(), 4u);
    layout_->Font(20, 2);
    layout_->Evict(2);
    EXPECT_EQ(layout_->Fonts(), 1u);
    EXPECT_NE(layout_->Font(12, 3), nullptr);
}

// The window's font may be opened on another thread and moved into the layout the renderer holds;
// one made to open on first use only looks for the file.
TEST_F(TextLayoutTest, AFontOpensOnFirstUseOrIsMovedIn) {
    const std::vector<TextRun> runs{{"Level 12", kWhite}};
    auto pixels = [](SDL_Surface* s) {
        std::vector<Uint32> out;
        if (!s) return out;
        for (int y = 0; y < s->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            out.insert(out.end(), row, row + s->w);
        }
        out.push_back(static_cast<Uint32>(s->w));
        SDL_FreeSurface(s);
        return out;
    };
    const std::vector<Uint32> want = pixels(layout_->Render(runs, 20, 0, HAlign::Center, 1.0f, 1));
    ASSERT_FALSE(want.empty());

    TextLayout later("", TextLayout::Opening::OnFirstUse);
    EXPECT_EQ(later.Fonts(), 0u);
    EXPECT_TRUE(pixels(later.Render(runs, 20, 0, HAlign::Center, 1.0f, 1)) == want);

    TextLayout target("", TextLayout::Opening::OnFirstUse);
    TextLayout& held = target;   // as the renderer holds it
    target = TextLayout("");
    EXPECT_EQ(held.Fonts(), 1u);   // the open font came with it
    EXPECT_TRUE(pixels(held.Render(runs, 20, 0, HAlign::Center, 1.0f, 1)) == want);

    // Moved out, a layout holds no font and closes nothing twice.
    TextLayout emptied("");
    held = std::move(emptied);
    EXPECT_EQ(emptied.Fonts(), 0u);
    EXPECT_TRUE(pixels(held.Render(runs, 20, 0, HAlign::Center, 1.0f, 1)) == want);

    // A missing file fails at once either way; a file that is no font fails when first used.
    const std::string mine = testing::TempDir() + "/crema-text-" + std::to_string(::getpid());
    const std::string missing = mine + "-no-such-font.ttf";
    EXPECT_THROW(TextLayout(missing, TextLayout::Opening::OnFirstUse), std::runtime_error);
    const std::string notAFont = mine + "-not-a-font.ttf";
    {
        std::FILE* f = std::fopen(notAFont.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("plain text", f);
        std::fclose(f);
    }
    EXPECT_THROW(TextLayout{notAFont}, std::runtime_error);
    TextLayout bad(notAFont, TextLayout::Opening::OnFirstUse);
    EXPECT_EQ(bad.Font(20, 1), nullptr);
    EXPECT_EQ(bad.Render(runs, 20, 0, HAlign::Center, 1.0f, 2), nullptr);
    std::remove(notAFont.c_str());
}

class TextCacheTest : public TextLayoutTest {
protected:
    void SetUp() override {
        TextLayoutTest::SetUp();
        if (IsSkipped()) return;
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        atlas_ = std::make_unique<platform::TextureAtlas>(renderer_, 256, 256, 1);
        cache_ = std::make_unique<TextCache>(*atlas_, *layout_);
    }
    void TearDown() override {
        cache_.reset();
        atlas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (target_) SDL_FreeSurface(target_);
    }

    static DrawCommand Label(const std::vector<TextRun>& runs, float width, float size = 20) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Text;
        c.runs = &runs;
        c.rect = {0, 0, width, 40};
        c.fontSize = size;
        return c;
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<platform::TextureAtlas> atlas_;
    std::unique_ptr<TextCache> cache_;
};

TEST_F(TextCacheTest, ALabelIsRenderedOnceUntilItsPixelsChange) {
    std::vector<TextRun> runs{{"$12.5k", kWhite}};
    const TextCache::Entry& first = cache_->Get(Label(runs, 150), 1.0f, 1);
    ASSERT_NE(first.region.texture, nullptr);
    EXPECT_GT(first.region.w, 0);
    cache_->Get(Label(runs, 150), 1.0f, 2);
    EXPECT_EQ(cache_->Rendered(), 1u);

    // Fading the whole label keeps its texture: alpha is applied when drawing.
    runs[0].color.a = 0.5f;
    const TextCache::Entry& faded = cache_->Get(Label(runs, 150), 0.5f, 3);
    EXPECT_EQ(&faded, &first);
    EXPECT_EQ(cache_->Rendered(), 1u);

    // Whatever changes the pixels is a new label.
    struct Change {
        const char* name;
        std::vector<TextRun> runs;
        float width, size;
    };
    const Change changes[] = {
        {"colour", {{"$12.5k", kRed}}, 150, 20},
        {"text", {{"$12.6k", kWhite}}, 150, 20},
        {"wrap width", {{"$12.5k", kWhite}}, 120, 20},
        {"size", {{"$12.5k", kWhite}}, 150, 30},
        {"split into runs", {{"$12.5", kWhite}, {"k", kWhite}}, 150, 20},
    };
    std::uint64_t rendered = cache_->Rendered();
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        cache_->Get(Label(c.runs, c.width, c.size), 1.0f, 4);
        EXPECT_EQ(cache_->Rendered(), ++rendered);
    }
}

TEST_F(TextCacheTest, EvictionFreesAtlasRoomAndFonts) {
    // One 256-pixel page holds only a few dozen labels; without eviction the rest would need
    // textures of their own.
    std::vector<TextRun> runs{{"", kWhite}};
    for (int frame = 1; frame <= 400; ++frame) {
        runs[0].text = "$" + std::to_string(1000000 + frame * 137);
        ASSERT_NE(cache_->Get(Label(runs, 0), 1.0f, frame).region.texture, nullptr);
        if (frame % 10 == 0) cache_->Evict(frame - 5);
    }
    EXPECT_LE(cache_->Size(), 15u);
    EXPECT_EQ(atlas_->OwnTextures(), 0u);
    EXPECT_EQ(layout_->Fonts(), 1u);   // the start-up size went, the one in use stayed

    // An empty label is cached as nothing to draw.
    runs[0].text = "";
    EXPECT_EQ(cache_->Get(Label(runs, 100), 1.0f, 500).region.texture, nullptr);
}

}  // namespace
