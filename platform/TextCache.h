#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/DrawList.h"
#include "platform/TextureAtlas.h"
#include "platform/TextLayout.h"

namespace platform {

// Rendered labels in the atlas, keyed by what changes their pixels (size, wrap width, alignment,
// runs and their colours relative to the most opaque run). Entries not used for a while are
// dropped so a counter that changes every frame does not fill the atlas.
class TextCache {
public:
    struct Entry {
        TextureAtlas::Region region;      // no texture: nothing visible (empty text)
        std::uint64_t lastUsed = 0;
    };

    TextCache(TextureAtlas& atlas, TextLayout& layout) : atlas_(atlas), layout_(layout) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label of a Text command whose most opaque run has alpha (0 < alpha <= 1); the alpha
    // itself is applied when drawing, so a fading label keeps its one texture.
    const Entry& Get(const engine::DrawCommand& command, float alpha, std::uint64_t frame);
    // Drops labels (and the fonts) last used before the frame limit.
    void Evict(std::uint64_t limit);

    std::size_t Size() const { return texts_.size(); }
    std::uint64_t Rendered() const { return rendered_; }

private:
    TextureAtlas& atlas_;
    TextLayout& layout_;
    std::unordered_map<std::string, Entry> texts_;
    std::string key_;
    std::uint64_t rendered_ = 0;
};

}  // namespace platform
