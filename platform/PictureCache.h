#pragma once
#include <array>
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

// Rasterised pictures in the atlas. A picture is rasterised once, at the largest size it is drawn
// (its top), and the renderer scales it down for smaller draws: a pulsing button or a cup popping
// in would otherwise leave a copy in the atlas for every pixel size it passed through. Draws no
// more than half the top each way take a halving of it (down to an eighth), so nearest sampling
// skips few texels unless a draw's shape differs from the top's. A picture drawn only at one size
// is rasterised at that size and drawn texel for pixel. Rasters not drawn for a while are dropped
// so resizing does not pile up memory.
class PictureCache {
public:
    static constexpr int kLevels = 4;   // the top and three halvings

    // The raster that serves a draw of w x h pixels of a picture whose top is topW x topH (no
    // smaller than w x h): level 0 is the top, each next one half the last, rounded up.
    struct Raster {
        int level = 0;
        int w = 0, h = 0;
    };
    static Raster RasterFor(int topW, int topH, int w, int h);
    // The rasters an empty cache makes for a frame drawing these, each once, in first-use order:
    // what to rasterise ahead of a first frame. The names point into `drawn`.
    static void RastersFor(const std::vector<SvgRasteriser::Request>& drawn, std::vector<SvgRasteriser::Request>& out);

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

    // The picture to draw at this size, rasterised when it has no raster for it; null when it is
    // missing or broken. Drawn bigger than its top, the picture is rasterised again at the new
    // top, in the same place: a region handed out earlier in the frame then holds the new one.
    const TextureAtlas::Region* Get(std::string_view name, int w, int h, std::uint64_t frame);
    // Rasterises what the Get calls for this list of draws will need side by side, for those calls
    // to upload in their own order, so the atlas fills as without it. The pictures' tops grow to
    // the list's largest draws first, so a frame never rasterises one picture twice.
    void Prefetch(const std::vector<SvgRasteriser::Request>& wanted);
    // Takes pictures rasterised ahead (their surfaces too) for the Get calls of the next frame.
    void Adopt(std::vector<PicturePrefetch::Picture> pictures);
    // Frees prefetched pictures that no Get took.
    void DropPrefetched();
    // Drops pictures last drawn before the frame limit.
    void Evict(std::uint64_t limit);
    // Rasterises every picture kept in an atlas page again and adds it anew
    // (TextureAtlas::SetRepack).
    void Repack();

    // Rasters held (each picture's top and halvings in use).
    std::size_t Size() const;
    std::uint64_t Rasterised() const { return rasteriser_.Rasterised(); }

private:
    struct Entry {
        TextureAtlas::Region region;      // no texture: the picture is missing or broken
        int w = 0, h = 0;                 // the size rasterised at; 0: none
        std::uint64_t lastUsed = 0;
    };
    // Fixed levels: a region handed out stays where it is while others are made.
    struct Picture {
        int topW = 0, topH = 0;
        std::array<Entry, kLevels> levels;
    };
    Picture& Find(std::string_view name);
    void Make(std::string_view name, Entry& entry, int w, int h);

    TextureAtlas& atlas_;
    SvgRasteriser rasteriser_;
    unsigned threads_;
    const std::string& Key(std::string_view name, int w, int h);

    std::unordered_map<std::string, Picture> pictures_;   // by name
    std::unordered_map<std::string, SDL_Surface*> prefetched_;   // null: rasterising failed
    std::vector<SvgRasteriser::Request> toRasterise_;
    std::string key_;
};

}  // namespace platform
