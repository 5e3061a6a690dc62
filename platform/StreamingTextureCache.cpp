#include "platform/StreamingTextureCache.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <utility>

#include "engine/render/StreamingTexture.h"
#include "engine/services/Log.h"

namespace platform {

StreamingTextureCache::~StreamingTextureCache() {
    for (auto& [key, entry] : entries_) Release(entry);
}

void StreamingTextureCache::Release(Entry& entry) {
    if (entry.region.texture) SDL_DestroyTexture(entry.region.texture);
    entry.region.texture = nullptr;
}

const TextureAtlas::Region* StreamingTextureCache::Get(const engine::StreamingTexture& texture, bool upload,
                                                       std::uint64_t frame) {
    Key key = texture.weak_from_this();
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry entry;
        entry.region.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                                 texture.width(), texture.height());
        if (!entry.region.texture) {
            if (!reportedFailure_) {
                reportedFailure_ = true;
                engine::Log::Warning("Streaming texture " + std::to_string(texture.width()) + " x " +
                                     std::to_string(texture.height()) + " could not be made: " + SDL_GetError());
            }
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.region.texture, SDL_BLENDMODE_BLEND);
        entry.region.w = texture.width();
        entry.region.h = texture.height();
        it = entries_.emplace(std::move(key), entry).first;
    }
    Entry& entry = it->second;
    entry.lastUsed = frame;
    if (upload && (!entry.uploaded || entry.version != texture.version()) && !Upload(texture, entry)) return nullptr;
    return entry.uploaded ? &entry.region : nullptr;
}

bool StreamingTextureCache::Upload(const engine::StreamingTexture& texture, Entry& entry) {
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(entry.region.texture, nullptr, &target, &pitch) != 0) {
        if (!reportedFailure_) {
            reportedFailure_ = true;
            engine::Log::Warning(std::string("Streaming texture could not be updated: ") + SDL_GetError());
        }
        return false;
    }
    const auto source = texture.pixels();
    const std::size_t row = texture.pitch();
    for (int y = 0; y < texture.height(); ++y) {
        std::memcpy(static_cast<Uint8*>(target) + static_cast<std::size_t>(pitch) * static_cast<std::size_t>(y),
                    source.data() + row * static_cast<std::size_t>(y), row);
    }
    SDL_UnlockTexture(entry.region.texture);
    entry.version = texture.version();
    entry.uploaded = true;
    ++uploads_;
    return true;
}

void StreamingTextureCache::Sweep(std::uint64_t oldestKept) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first.expired() || it->second.lastUsed < oldestKept) {
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
