/*
 * Keeps one SDL texture per live engine texture and copies new pixels into it when a draw asks for
 * them. Get finds or creates the entry, stamps it with the frame and calls Upload when the stored
 * version is out of date; Sweep later goes by that stamp. Entries hold raw SDL_Texture pointers,
 * so the code that drops one calls Release first. Creation and upload share one failure flag, so
 * the log gets a single warning in the cache's lifetime.
 */
#include "platform/StreamingTextureCache.h"

#include <SDL2/SDL.h>

#include <string>
#include <utility>

#include "engine/render/StreamingTexture.h"
#include "engine/services/Log.h"

namespace platform {

StreamingTextureCache::~StreamingTextureCache() {
    // Has to run while the renderer still exists: SDL destroys a renderer's textures along with
    // it, which would leave these pointers dangling.
    for (auto& [key, entry] : entries_) Release(entry);
}

void StreamingTextureCache::Release(Entry& entry) {
    if (entry.region.texture) SDL_DestroyTexture(entry.region.texture);
    entry.region.texture = nullptr;
}

const TextureAtlas::Region* StreamingTextureCache::Get(const engine::StreamingTexture& texture, bool upload,
                                                       std::uint64_t frame) {
    // The texture must be owned by a shared_ptr; without an owner the weak pointer is empty, and
    // all such textures would share one entry.
    Key key = texture.weak_from_this();
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry entry;
        // Video frames stay YUV: the renderer converts them while drawing, cheaper than doing it
        // on the CPU and a third of the bytes to upload.
        const bool yuv = texture.format() == engine::StreamingTexture::Format::Yuv420;
        entry.region.texture = SDL_CreateTexture(renderer_, yuv ? SDL_PIXELFORMAT_IYUV : SDL_PIXELFORMAT_RGBA32,
                                                 SDL_TEXTUREACCESS_STREAMING, texture.width(), texture.height());
        if (!entry.region.texture) {
            if (!reportedFailure_) {
                reportedFailure_ = true;
                engine::Log::Warning("Streaming texture " + std::to_string(texture.width()) + " x " +
                                     std::to_string(texture.height()) + " could not be made: " + SDL_GetError());
            }
            // Nothing is stored on failure, so the next Get tries to create the texture again.
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.region.texture, SDL_BLENDMODE_BLEND);
        entry.region.w = texture.width();
        entry.region.h = texture.height();
        it = entries_.emplace(std::move(key), entry).first;
    }
    Entry& entry = it->second;
    entry.lastUsed = frame;
    // The uploaded flag forces the first copy even when the engine texture's version equals the
    // entry's initial 0. A failed copy keeps the entry and its old version, so a later Get with
    // upload set tries again.
    if (upload && (!entry.uploaded || entry.version != texture.version()) && !Upload(texture, entry)) return nullptr;
    return entry.uploaded ? &entry.region : nullptr;
}

bool StreamingTextureCache::Upload(const engine::StreamingTexture& texture, Entry& entry) {
    // Straight from the engine's pixels to the driver: no staging copy through a locked buffer.
    const Uint8* pixels = texture.pixels().data();
    const auto& planes = texture.planes();
    const int rc = texture.format() == engine::StreamingTexture::Format::Yuv420
                       ? SDL_UpdateYUVTexture(entry.region.texture, nullptr, pixels + planes[0].offset,
                                              static_cast<int>(planes[0].pitch), pixels + planes[1].offset,
                                              static_cast<int>(planes[1].pitch), pixels + planes[2].offset,
                                              static_cast<int>(planes[2].pitch))
                       : SDL_UpdateTexture(entry.region.texture, nullptr, pixels, static_cast<int>(planes[0].pitch));
    if (rc != 0) {
        if (!reportedFailure_) {
            reportedFailure_ = true;
            engine::Log::Warning(std::string("Streaming texture could not be updated: ") + SDL_GetError());
        }
        return false;
    }
    // Recorded only after SDL accepted the pixels; setting it earlier would make a failed frame
    // look current.
    entry.version = texture.version();
    entry.uploaded = true;
    ++uploads_;
    return true;
}

void StreamingTextureCache::Sweep(std::uint64_t oldestKept) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With oldestKept 100, an entry last used in frame 99 goes and one used in frame 100
        // stays.
        if (it->first.expired() || it->second.lastUsed < oldestKept) {
            Release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
