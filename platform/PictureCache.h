#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/PicturePrefetch.h"
#include "platform/SvgRasteriser.h"
#include "platform/TextureAtlas.h"

namespace platform {

// Rasterised pictures in the atlas, one per (name, width, height) drawn; entries not drawn for a
// while are dropped so resizing does not pile up memory.
class PictureCache {
public:
    PictureCache(TextureAtlas& atlas, std::string assetDir, unsigned threads = DefaultThreads())
        : atlas_(atlas), rasteriser_(std::move(assetDir)), threads_(threads) {}
    // Workers for Prefetch: 1 rasterises on the calling thread only. As many as the processors
    // this process may run on, up to 8.
    static unsigned DefaultThreads() { return ThreadsBeside(0); }
    // The same, less `busy` processors left to threads doing other work meanwhile; at least 1.
    static unsigned ThreadsBeside(unsigned busy);
    // The processors the process may run on: its affinity mask, which taskset or a container may
    // narrow, where the count of installed processors would overcommit them.
    static unsigned UsableCpus();

    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture at this size, rasterised when new; null when it is missing or broken.
    const TextureAtlas::Region* Get(std::string_view name, int w, int h, std::uint64_t frame);
    // Rasterises the pictures of this list that are not cached yet side by side, for the Get
    // calls that follow: they upload them in their own order, so the atlas fills as without it.
    void Prefetch(const std::vector<SvgRasteriser::Request>& wanted);
    // Takes pictures rasterised ahead (their surfaces too) for the Get calls of the next frame.
    void Adopt(std::vector<PicturePrefetch::Picture> pictures);
    // Frees prefetched pictures that no Get took.
    void DropPrefetched();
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
    unsigned threads_;
    const std::string& Key(std::string_view name, int w, int h);

    std::unordered_map<std::string, Entry> pictures_;
    std::unordered_map<std::string, SDL_Surface*> prefetched_;   // null: rasterising failed
    std::vector<SvgRasteriser::Request> toRasterise_;
    std::string key_;
};

}  // namespace platform
