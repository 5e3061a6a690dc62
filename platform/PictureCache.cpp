/*
 * Keeps rasters of SVG pictures in a texture atlas, each picture at its largest requested size and
 * at halvings of it. Get chooses the level for a request and has Make fill it when its stored size
 * differs; Prefetch and Adopt set surfaces aside beforehand, which Make then uses up. A picture's
 * top size grows with its requests and fixes the size of every level, so a larger request makes
 * the other levels outdated until they are next drawn. Evict drops levels by the frame of their
 * last use, and Repack rebuilds those that lie in atlas pages.
 */
#include "platform/PictureCache.h"

#include <SDL2/SDL.h>
#include <sched.h>

#include <algorithm>
#include <map>
#include <thread>
#include <utility>

#include "platform/CacheKey.h"

namespace platform {

unsigned PictureCache::UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts only the processors the calling thread may run on, which can be
    // fewer than the machine has. The fallback below may report 0 for unknown, hence its minimum
    // of 1.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(std::thread::hardware_concurrency(), 1u);
}

// Leaves busy processors to other work but gives at least one thread: 4 usable with 1 busy give 3.
// The comparison comes before the subtraction because 2 - 3 would wrap round in unsigned
// arithmetic.
unsigned PictureCache::ThreadsBeside(unsigned busy) {
    const unsigned cpus = UsableCpus();
    // More than 8 would mostly wait for the largest picture.
    return std::clamp(cpus > busy ? cpus - busy : 1u, 1u, 8u);
}

// Halves the top size, rounding up, while both sides still cover the request, so a raster is
// scaled down and not up. From a top of 400 x 200, a request for 150 x 60 accepts 200 x 100 but
// not 100 x 50, and gets level 1. The last level serves everything smaller. The top must already
// cover the request, which is why the callers raise it first.
PictureCache::Raster PictureCache::RasterFor(int topW, int topH, int w, int h) {
    Raster raster{0, topW, topH};
    while (raster.level + 1 < kLevels) {
        const int halfW = (raster.w + 1) / 2, halfH = (raster.h + 1) / 2;
        if (halfW < w || halfH < h) break;
        raster = Raster{raster.level + 1, halfW, halfH};
    }
    return raster;
}

// The first pass finds each name's top size, the second maps the requests to rasters; in a single
// pass an early small request would be measured against a top that a later one changes. Width and
// height grow separately, so 100 x 40 and 60 x 80 give a top of 100 x 80. Requests that share a
// raster yield one entry.
void PictureCache::RastersFor(const std::vector<SvgRasteriser::Request>& drawn, std::vector<SvgRasteriser::Request>& out) {
    out.clear();
    std::map<std::string_view, std::pair<int, int>> tops;
    for (const auto& request : drawn) {
        auto& top = tops[request.name];
        top = {std::max(top.first, request.w), std::max(top.second, request.h)};
    }
    for (const auto& request : drawn) {
        const auto& top = tops[request.name];
        const Raster raster = RasterFor(top.first, top.second, request.w, request.h);
        const SvgRasteriser::Request wanted{request.name, raster.w, raster.h};
        const bool seen = std::any_of(out.begin(), out.end(), [&](const SvgRasteriser::Request& r) {
            return r.name == wanted.name && r.w == wanted.w && r.h == wanted.h;
        });
        if (!seen) out.push_back(wanted);
    }
}

PictureCache::~PictureCache() {
    DropPrefetched();
    // Every region goes back to the atlas, which would otherwise keep the space taken.
    for (auto& [name, picture] : pictures_) {
        for (Entry& entry : picture.levels) atlas_.Remove(entry.region);
    }
}

std::size_t PictureCache::Size() const {
    std::size_t rasters = 0;
    for (const auto& [name, picture] : pictures_) {
        // A width above 0 marks a level that was attempted, so one whose rasterising failed counts
        // too.
        for (const Entry& entry : picture.levels) rasters += entry.w > 0;
    }
    return rasters;
}

// The zero byte marks the end of the name and the two integers have a fixed length. The result
// refers to key_, which the next Key or Find overwrites, so it must be used or copied before that.
const std::string& PictureCache::Key(std::string_view name, int w, int h) {
    key_.assign(name);
    key_ += '\0';
    AppendKeyInt(key_, w);
    AppendKeyInt(key_, h);
    return key_;
}

PictureCache::Picture& PictureCache::Find(std::string_view name) {
    key_.assign(name);
    auto it = pictures_.find(key_);
    // A new name gets an empty Picture, so callers can record its sizes at once.
    if (it == pictures_.end()) it = pictures_.emplace(key_, Picture{}).first;
    return it->second;
}

// Raises all top sizes before choosing any level; otherwise a small request early in the list
// could be rasterised at a size that a larger one behind it makes useless.
void PictureCache::Prefetch(const std::vector<SvgRasteriser::Request>& wanted) {
    for (const auto& request : wanted) {
        Picture& picture = Find(request.name);
        picture.topW = std::max(picture.topW, request.w);
        picture.topH = std::max(picture.topH, request.h);
    }
    toRasterise_.clear();
    for (const auto& request : wanted) {
        const Picture& picture = Find(request.name);
        const Raster raster = RasterFor(picture.topW, picture.topH, request.w, request.h);
        const Entry& entry = picture.levels[static_cast<std::size_t>(raster.level)];
        if (entry.w == raster.w && entry.h == raster.h) continue;
        const std::string& key = Key(request.name, raster.w, raster.h);
        if (prefetched_.contains(key)) continue;
        prefetched_.emplace(key, nullptr);   // also skips a second request of the same raster
        toRasterise_.push_back({request.name, raster.w, raster.h});
    }
    if (toRasterise_.empty()) return;
    std::vector<SDL_Surface*> surfaces = rasteriser_.RasteriseAll(toRasterise_, threads_);
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        // Results match the requests by index. A null replaces the placeholder for a failed
        // picture and stays, so Make does not rasterise it a second time.
        prefetched_[Key(toRasterise_[i].name, toRasterise_[i].w, toRasterise_[i].h)] = surfaces[i];
    }
}

// Takes over every surface: one whose key is already waiting is freed here, the others are kept
// until Make or DropPrefetched releases them.
void PictureCache::Adopt(std::vector<PicturePrefetch::Picture> pictures) {
    for (PicturePrefetch::Picture& picture : pictures) {
        const std::string& key = Key(picture.name, picture.w, picture.h);
        if (prefetched_.contains(key)) {
            SDL_FreeSurface(picture.surface);
        } else {
            prefetched_.emplace(key, picture.surface);
        }
    }
}

void PictureCache::DropPrefetched() {
    // SDL_FreeSurface ignores null, so failed rasters need no check.
    for (auto& [key, surface] : prefetched_) SDL_FreeSurface(surface);
    prefetched_.clear();
}

// Returns the region of a raster that may be larger than asked, or null when there is no texture.
// The pointer leads into the cache's own entry, so it must not be kept across an Evict, and a
// Repack or a later Get can change what it points to.
const TextureAtlas::Region* PictureCache::Get(std::string_view name, int w, int h, std::uint64_t frame) {
    Picture& picture = Find(name);
    picture.topW = std::max(picture.topW, w);
    picture.topH = std::max(picture.topH, h);
    const Raster raster = RasterFor(picture.topW, picture.topH, w, h);
    Entry& entry = picture.levels[static_cast<std::size_t>(raster.level)];
    entry.lastUsed = frame;
    if (entry.w != raster.w || entry.h != raster.h) Make(name, entry, raster.w, raster.h);
    return entry.region.texture ? &entry.region : nullptr;
}

// Rasterises the entry (again) at this size. Its old region goes first, so the new one may take
// its place in the atlas.
void PictureCache::Make(std::string_view name, Entry& entry, int w, int h) {
    atlas_.Remove(entry.region);
    // The size is recorded before the outcome is known, so a picture that fails is not tried again
    // in every frame, only after its eviction or at another size.
    entry.w = w;
    entry.h = h;
    SDL_Surface* surface = nullptr;
    if (auto ready = prefetched_.find(Key(name, w, h)); ready != prefetched_.end()) {
        surface = ready->second;   // a failure was reported when it was rasterised
        // Taken out of the map because the surface is freed below; DropPrefetched would free it a
        // second time.
        prefetched_.erase(ready);
    } else {
        surface = rasteriser_.Rasterise(name, w, h);
    }
    if (!surface) return;
    if (!atlas_.Add(surface, entry.region, true)) {
        rasteriser_.Report(name, "Picture could not be uploaded: " + rasteriser_.Path(name) + ": " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
}

// Drops the levels last used before frame limit: with a limit of 100, one used in frame 99 goes
// and one used in frame 100 stays. A picture known only from Prefetch has no level yet and is
// erased too, but its surfaces stay in prefetched_ under their own keys.
void PictureCache::Evict(std::uint64_t limit) {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        bool held = false;
        for (Entry& entry : it->second.levels) {
            if (entry.w > 0 && entry.lastUsed < limit) {
                atlas_.Remove(entry.region);
                entry = Entry{};
            }
            held = held || entry.w > 0;
        }
        // A picture no longer drawn at all learns its sizes afresh.
        if (held) {
            ++it;
        } else {
            it = pictures_.erase(it);
        }
    }
}

// Rasterises every entry that lies in an atlas page again, since the surfaces were freed after
// their upload, and adds them afresh. Entries outside the pages keep their regions. Old regions
// are cleared without atlas_.Remove, so nothing here gives their space back.
void PictureCache::Repack() {
    std::vector<Entry*> held;
    std::vector<SvgRasteriser::Request> requests;
    for (auto& [name, picture] : pictures_) {
        for (Entry& entry : picture.levels) {
            if (!TextureAtlas::InPage(entry.region)) continue;
            // The pointers stay good because pictures_ gains and loses nothing until the end.
            held.push_back(&entry);
            requests.push_back({name, entry.w, entry.h});
        }
    }
    std::vector<SDL_Surface*> surfaces = rasteriser_.RasteriseAll(requests, threads_);
    // Sorting indices keeps held, requests and surfaces parallel. The tallest go first, a usual
    // order for tight packing, and equal heights stay in the order they were collected.
    std::vector<std::size_t> order(held.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return held[a]->region.h > held[b]->region.h;
    });
    for (std::size_t i : order) {
        Entry& entry = *held[i];
        // Cleared only now, because the sort still needed the old heights; a picture that fails
        // from here on is left with an empty region and not its former place.
        entry.region = TextureAtlas::Region{};
        if (!surfaces[i]) continue;   // its rasteriser reported why
        if (!atlas_.Add(surfaces[i], entry.region, true)) {
            rasteriser_.Report(requests[i].name, "Picture could not be uploaded: " + rasteriser_.Path(requests[i].name) + ": " + SDL_GetError());
        }
        SDL_FreeSurface(surfaces[i]);
    }
}

}  // namespace platform
