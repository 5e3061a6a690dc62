#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/SvgRasteriser.h"
#include "platform/TextureAtlas.h"

namespace platform {

// Rasterised pictures in the atlas, one per (name, width, height) drawn; entries not drawn for a
// while are dropped so resizing does not pile up memory.
class PictureCache {
public:
    PictureCache(TextureAtlas& atlas, std::string assetDir) : atlas_(atlas), rasteriser_(std::move(assetDir)) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture at this size, rasterised when new; null when it is missing or broken.
    const TextureAtlas::Region* Get(std::string_view name, int w, int h, std::uint64_t frame);
    // Drops pictures last drawn before the frame limit.
    void Evict(std::uint64_t limit);

    std::size_t Size() const { return pictures_.size(); }
    std::uint64_t Rasterised() const { return rasteriser_.Rasterised(); }

private:
    struct Entry {
        TextureAtlas::Region region;      // no texture: the picture is missing or broken
        std::uint64_t lastUsed = 0;
    };

    TextureAtlas& atlas_;
    SvgRasteriser rasteriser_;
    std::unordered_map<std::string, Entry> pictures_;
    std::string key_;
};

}  // namespace platform
