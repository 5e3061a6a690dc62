#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/TextureAtlas.h"
#include "platform/TextLayout.h"

namespace platform {

// Rendered labels in the atlas, keyed by what changes their pixels (wrap width, alignment, runs
// and their colours relative to the most opaque run, and the size). A label on a pulsing button
// changes its size every frame or two: sizes within a step of about a fifth share one texture,
// rendered at the largest of them and drawn scaled down; a label drawn at one size only is drawn
// as rendered. Wrapped labels wrap by their size, so they keep one texture a size. Entries not
// used for a while are dropped so a counter that changes every frame does not fill the atlas.
class TextCache {
public:
    struct Entry {
        TextureAtlas::Region region;      // no texture: nothing visible (empty text)
        int pixelSize = 0;                // the font size it was rendered at
        std::uint64_t lastUsed = 0;
        // What it was rendered from, to render it again when the atlas repacks.
        std::vector<engine::TextRun> runs;
        int wrapWidth = 0;
        engine::HAlign align = engine::HAlign::Left;
        float alpha = 1.0f;
    };
    // The font size a Text command is rendered at, in whole pixels.
    static int PixelSize(const engine::DrawCommand& command);

    struct FreeSurface {
        void operator()(SDL_Surface* surface) const;
    };
    // A label rendered ahead, with its own copy of the runs it shows.
    struct Ahead {
        std::unique_ptr<std::vector<engine::TextRun>> runs;
        engine::DrawCommand command;   // its runs are the ones above
        float alpha = 1.0f;
        std::unique_ptr<SDL_Surface, FreeSurface> surface;
    };

    TextCache(TextureAtlas& atlas, TextLayout& layout) : atlas_(atlas), layout_(layout) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label of a Text command whose most opaque run has alpha (0 < alpha <= 1); the alpha
    // itself is applied when drawing, so a fading label keeps its one texture. Its pixelSize may
    // be larger than the command's: the label is then drawn that much smaller. Drawn larger than
    // its entry, the label is rendered again in the same entry.
    const Entry& Get(const engine::DrawCommand& command, float alpha, std::uint64_t frame);
    // The label's pixels as Get renders them, into a surface the caller frees (null: nothing shows).
    static SDL_Surface* Render(TextLayout& layout, const engine::DrawCommand& command, float alpha, std::uint64_t frame);
    // Renders these Text commands, each at its most opaque run's alpha, with a font of its own
    // (opened from fontPath, "" for the system's): for a cache made meanwhile on another thread
    // to Adopt. None when the font does not open; the cache's own font reports that.
    static std::vector<Ahead> RenderAhead(const std::string& fontPath, const std::vector<const engine::DrawCommand*>& texts);
    // Takes labels rendered ahead (their surfaces too) for the Get calls of the next frame.
    void Adopt(std::vector<Ahead> labels);
    // Frees labels rendered ahead that no Get took.
    void DropPrefetched();
    // Drops labels (and the fonts) last used before the frame limit.
    void Evict(std::uint64_t limit);
    // Renders every label kept in an atlas page again and adds it anew (TextureAtlas::SetRepack).
    void Repack(std::uint64_t frame);

    std::size_t Size() const { return texts_.size(); }
    std::uint64_t Rendered() const { return rendered_; }   // by this cache, not ahead

private:
    TextureAtlas& atlas_;
    TextLayout& layout_;
    const std::string& Key(const engine::DrawCommand& command, float alpha);

    std::unordered_map<std::string, Entry> texts_;
    struct Prerendered {
        SDL_Surface* surface = nullptr;
        int pixelSize = 0;
    };
    std::unordered_map<std::string, Prerendered> ahead_;
    std::string key_;
    std::uint64_t rendered_ = 0;
};

}  // namespace platform
