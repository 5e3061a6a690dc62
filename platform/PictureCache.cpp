/*
 * Get looks among the uploaded pictures, then among the prefetched surfaces, and only then
 * rasterises on the calling thread. Prefetch and Adopt merely supply surfaces; the upload to the
 * atlas happens in Get. Failures are stored like pictures, so a broken one is not tried again
 * until it is evicted. Key builds into one shared buffer, so its result holds only until the next
 * Key call and the cache must be used by one thread at a time.
 */
#include "platform/PictureCache.h"

#include <SDL2/SDL.h>
#include <sched.h>

#include <algorithm>
#include <thread>

#include "platform/CacheKey.h"

namespace platform {

unsigned PictureCache::UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

unsigned PictureCache::ThreadsBeside(unsigned busy) {
    // Compared before subtracting because the counts are unsigned: 2 processors with 4 busy would
    // wrap to a huge number and end up as 8 threads instead of 1.
    const unsigned cpus = UsableCpus();
    // More than 8 would mostly wait for the largest picture.
    return std::clamp(cpus > busy ? cpus - busy : 1u, 1u, 8u);
}

PictureCache::~PictureCache() {
    DropPrefetched();
    // The atlas is only borrowed, so the regions are given back here, and it must outlive the
    // cache.
    for (auto& [key, entry] : pictures_) atlas_.Remove(entry.region);
}

const std::string& PictureCache::Key(std::string_view name, int w, int h) {
    key_.assign(name);
    // The sizes follow the name as raw bytes, so one name at 64 x 32 and at 32 x 64 makes two
    // keys.
    key_ += '\0';
    AppendKeyInt(key_, w);
    AppendKeyInt(key_, h);
    return key_;
}

void PictureCache::Prefetch(const std::vector<SvgRasteriser::Request>& wanted) {
    toRasterise_.clear();
    for (const auto& request : wanted) {
        const std::string& key = Key(request.name, request.w, request.h);
        if (pictures_.contains(key) || prefetched_.contains(key)) continue;
        prefetched_.emplace(key, nullptr);   // also skips a second request of the same picture
        toRasterise_.push_back(request);
    }
    if (toRasterise_.empty()) return;
    std::vector<SDL_Surface*> surfaces = rasteriser_.RasteriseAll(toRasterise_, threads_);
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        // Surface i belongs to request i. It replaces the null put in above; a null result stays
        // and tells Get that rasterising failed.
        prefetched_[Key(toRasterise_[i].name, toRasterise_[i].w, toRasterise_[i].h)] = surfaces[i];
    }
}

void PictureCache::Adopt(std::vector<PicturePrefetch::Picture> pictures) {
    for (PicturePrefetch::Picture& picture : pictures) {
        const std::string& key = Key(picture.name, picture.w, picture.h);
        if (pictures_.contains(key) || prefetched_.contains(key)) {
            // The cache owns the surfaces it is handed, so a duplicate has to be freed here.
            SDL_FreeSurface(picture.surface);
        } else {
            prefetched_.emplace(key, picture.surface);
        }
    }
}

void PictureCache::DropPrefetched() {
    // SDL_FreeSurface ignores null, so failed entries need no check.
    for (auto& [key, surface] : prefetched_) SDL_FreeSurface(surface);
    prefetched_.clear();
}

const TextureAtlas::Region* PictureCache::Get(std::string_view name, int w, int h, std::uint64_t frame) {
    const std::string& key = Key(name, w, h);
    auto it = pictures_.find(key);
    if (it != pictures_.end()) {
        it->second.lastUsed = frame;
        return it->second.region.texture ? &it->second.region : nullptr;
    }

    Entry entry;
    entry.lastUsed = frame;
    SDL_Surface* surface = nullptr;
    if (auto ready = prefetched_.find(key); ready != prefetched_.end()) {
        surface = ready->second;   // a failure was reported when it was rasterised
        // From here on this call owns the surface, and DropPrefetched can no longer free it.
        prefetched_.erase(ready);
    } else {
        surface = rasteriser_.Rasterise(name, w, h);
    }
    if (surface) {
        if (!atlas_.Add(surface, entry.region, true)) {
            rasteriser_.Report(name, "Picture could not be uploaded: " + rasteriser_.Path(name) + ": " + SDL_GetError());
        }
        // Freed even if the upload failed, since the entry keeps only the region.
        SDL_FreeSurface(surface);
    }
    auto& stored = pictures_.emplace(key, entry).first->second;
    // The pointer stays good while other pictures are added, as an unordered_map does not move its
    // elements. It ends when Evict drops this entry.
    return stored.region.texture ? &stored.region : nullptr;
}

void PictureCache::Evict(std::uint64_t limit) {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // With a limit of 100, a picture last drawn in frame 99 goes and one drawn in frame 100
        // stays.
        if (it->second.lastUsed < limit) {
            atlas_.Remove(it->second.region);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
