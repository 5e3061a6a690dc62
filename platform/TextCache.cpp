#include "platform/TextCache.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/CacheKey.h"
#include "platform/SdlColor.h"

namespace platform {

TextCache::~TextCache() {
    for (auto& [key, entry] : texts_) atlas_.Remove(entry.region);
}

const TextCache::Entry& TextCache::Get(const engine::DrawCommand& command, float alpha, std::uint64_t frame) {
    const int pixelSize = std::clamp(static_cast<int>(std::lround(command.fontSize)), 1, 512);
    const int wrapWidth = command.rect.w > 0 ? static_cast<int>(std::floor(command.rect.w)) : 0;
    std::string& key = key_;
    key.clear();
    AppendKeyInt(key, pixelSize);
    AppendKeyInt(key, wrapWidth);
    AppendKeyInt(key, static_cast<int>(command.hAlign));
    for (const engine::TextRun& run : *command.runs) {
        SDL_Color c = ToSdl(run.color);
        c.a = ToByte(run.color.a / alpha);
        key += static_cast<char>(c.r);
        key += static_cast<char>(c.g);
        key += static_cast<char>(c.b);
        key += static_cast<char>(c.a);
        AppendKeyInt(key, static_cast<int>(run.text.size()));
        key += run.text;
    }
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame;
        return it->second;
    }
    Entry entry;
    entry.lastUsed = frame;
    if (SDL_Surface* surface = layout_.Render(*command.runs, pixelSize, wrapWidth, command.hAlign, alpha, frame)) {
        atlas_.Add(surface, entry.region);
        SDL_FreeSurface(surface);
    }
    ++rendered_;
    return texts_.emplace(key, entry).first->second;
}

void TextCache::Evict(std::uint64_t limit) {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed < limit) {
            atlas_.Remove(it->second.region);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    layout_.Evict(limit);
}

}  // namespace platform
