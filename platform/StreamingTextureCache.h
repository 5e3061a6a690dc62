#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/TextureAtlas.h"

struct SDL_Renderer;

namespace engine {
class StreamingTexture;
}

namespace platform {

// One SDL streaming texture per engine streaming texture that is being drawn. Pixels are copied
// over only when the engine texture's version moved since the last copy; an entry goes when its
// engine texture has died, or has not been drawn for a while. Entries are keyed by ownership, not
// address, so a new texture that takes a dead one's address never shows the dead one's frame.
class StreamingTextureCache {
public:
    explicit StreamingTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~StreamingTextureCache();
    StreamingTextureCache(const StreamingTextureCache&) = delete;
    StreamingTextureCache& operator=(const StreamingTextureCache&) = delete;

    // The texture to draw, brought up to date first when upload is true (a redraw of a frame
    // already shown passes false, so it shows what was shown). Null when SDL cannot make one.
    const TextureAtlas::Region* Get(const engine::StreamingTexture& texture, bool upload, std::uint64_t frame);
    // Drops what died and what was last drawn before oldestKept.
    void Sweep(std::uint64_t oldestKept);

    std::size_t Size() const { return entries_.size(); }
    std::uint64_t Uploads() const { return uploads_; }

private:
    struct Entry {
        TextureAtlas::Region region;      // the whole of its own texture
        std::uint64_t version = 0;
        bool uploaded = false;
        std::uint64_t lastUsed = 0;
    };
    void Release(Entry& entry);
    bool Upload(const engine::StreamingTexture& texture, Entry& entry);

    SDL_Renderer* renderer_;
    using Key = std::weak_ptr<const engine::StreamingTexture>;
    std::map<Key, Entry, std::owner_less<Key>> entries_;
    std::uint64_t uploads_ = 0;
    bool reportedFailure_ = false;
};

}  // namespace platform
