#include "platform/PictureCache.h"

#include <SDL2/SDL.h>

#include "platform/CacheKey.h"

namespace platform {

PictureCache::~PictureCache() {
    for (auto& [key, entry] : pictures_) atlas_.Remove(entry.region);
}

const TextureAtlas::Region* PictureCache::Get(std::string_view name, int w, int h, std::uint64_t frame) {
    std::string& key = key_;
    key.assign(name);
    key += '\0';
    AppendKeyInt(key, w);
    AppendKeyInt(key, h);
    auto it = pictures_.find(key);
    if (it != pictures_.end()) {
        it->second.lastUsed = frame;
        return it->second.region.texture ? &it->second.region : nullptr;
    }

    Entry entry;
    entry.lastUsed = frame;
    if (SDL_Surface* surface = rasteriser_.Rasterise(name, w, h)) {
        if (!atlas_.Add(surface, entry.region)) {
            rasteriser_.Report(name, "Picture could not be uploaded: " + rasteriser_.Path(name) + ": " + SDL_GetError());
        }
        SDL_FreeSurface(surface);
    }
    auto& stored = pictures_.emplace(key, entry).first->second;
    return stored.region.texture ? &stored.region : nullptr;
}

void PictureCache::Evict(std::uint64_t limit) {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.lastUsed < limit) {
            atlas_.Remove(it->second.region);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
