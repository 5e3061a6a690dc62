/*
 * Keeps rendered labels as atlas regions and finds them by key. Get returns an entry that is large
 * enough; otherwise it takes pixels that RenderAhead made and Adopt queued, or renders them, and
 * hands them to the atlas. Surfaces are owned here until the atlas has copied their pixels, then
 * freed. The atlas and the layout are borrowed references, so both must outlive the cache.
 */
#include "platform/TextCache.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/CacheKey.h"
#include "platform/SdlColor.h"

namespace platform {

void TextCache::FreeSurface::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

TextCache::~TextCache() {
    DropPrefetched();
    for (auto& [key, entry] : texts_) atlas_.Remove(entry.region);
}

int TextCache::PixelSize(const engine::DrawCommand& command) {
    return std::clamp(static_cast<int>(std::lround(command.fontSize)), 1, 512);
}

namespace {

int WrapWidth(const engine::DrawCommand& command) {
    return command.wrap && command.rect.w > 0 ? static_cast<int>(std::floor(command.rect.w)) : 0;
}

}  // namespace

SDL_Surface* TextCache::Render(TextLayout& layout, const engine::DrawCommand& command, float alpha, std::uint64_t frame) {
    return layout.Render(*command.runs, PixelSize(command), WrapWidth(command), command.hAlign, alpha, frame);
}

std::vector<TextCache::Ahead> TextCache::RenderAhead(const std::string& fontPath,
                                                     const std::vector<const engine::DrawCommand*>& texts) {
    std::vector<Ahead> labels;
    try {
        TextLayout layout(fontPath);
        for (const engine::DrawCommand* command : texts) {
            if (!command->runs || command->runs->empty()) continue;
            float alpha = 0.0f;
            for (const engine::TextRun& run : *command->runs) alpha = std::max(alpha, std::clamp(run.color.a, 0.0f, 1.0f));
            if (alpha <= 0.0f) continue;
            Ahead label;
            label.runs = std::make_unique<std::vector<engine::TextRun>>(*command->runs);
            label.command = *command;
            // The copied command still points at the caller's runs. The new vector lives on the
            // heap, so this pointer stays good when the label is moved.
            label.command.runs = label.runs.get();
            label.alpha = alpha;
            label.surface.reset(Render(layout, label.command, alpha, 0));
            if (label.surface) labels.push_back(std::move(label));
        }
    } catch (const std::exception&) {
        labels.clear();
    }
    return labels;
}

void TextCache::Adopt(std::vector<Ahead> labels) {
    for (Ahead& label : labels) {
        const std::string& key = Key(label.command, label.alpha);
        // The first label of a key wins. A skipped one still owns its surface and frees it with
        // the list; an adopted one passes to ahead_, which frees by hand.
        if (!texts_.contains(key) && !ahead_.contains(key)) {
            ahead_.emplace(key, Prerendered{label.surface.release(), PixelSize(label.command)});
        }
    }
}

void TextCache::DropPrefetched() {
    for (auto& [key, rendered] : ahead_) SDL_FreeSurface(rendered.surface);
    ahead_.clear();
}

// Unwrapped sizes 16 to 19 give step 16 and 20 to 22 give 17, so a label growing from 20 to 22
// keeps its key. The result refers to key_, which the next call overwrites. Runs must not be null
// and alpha must be above zero.
const std::string& TextCache::Key(const engine::DrawCommand& command, float alpha) {
    const int pixelSize = PixelSize(command);
    const int wrapWidth = WrapWidth(command);
    // Steps of about a fifth, four to each doubling.
    const int step = wrapWidth > 0 ? pixelSize : static_cast<int>(std::floor(std::log2(static_cast<float>(pixelSize)) * 4.0f));
    std::string& key = key_;
    key.clear();
    AppendKeyInt(key, step);
    AppendKeyInt(key, wrapWidth);
    AppendKeyInt(key, static_cast<int>(command.hAlign));
    for (const engine::TextRun& run : *command.runs) {
        SDL_Color c = ToSdl(run.color);
        c.a = ToByte(run.color.a / alpha);
        key += static_cast<char>(c.r);
        key += static_cast<char>(c.g);
        key += static_cast<char>(c.b);
        key += static_cast<char>(c.a);
        // The length marks where a run ends, so "ab" + "c" and "a" + "bc" in one colour get
        // different keys.
        AppendKeyInt(key, static_cast<int>(run.text.size()));
        key += run.text;
    }
    return key;
}

const TextCache::Entry& TextCache::Get(const engine::DrawCommand& command, float alpha, std::uint64_t frame) {
    const std::string& key = Key(command, alpha);
    const int pixelSize = PixelSize(command);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        it = texts_.emplace(key, Entry{}).first;
    } else if (it->second.pixelSize >= pixelSize) {
        it->second.lastUsed = frame;
        return it->second;
    }
    // New, or drawn larger than before: rendered (again) in the same entry, so a region handed
    // out earlier in the frame holds the new texture.
    Entry& entry = it->second;
    // Stamped before Add, which may call out to make room: an Evict with a limit up to this frame
    // then leaves this entry, and the reference to it, in place.
    entry.lastUsed = frame;
    atlas_.Remove(entry.region);
    entry.pixelSize = pixelSize;
    entry.runs = *command.runs;
    entry.wrapWidth = WrapWidth(command);
    entry.align = command.hAlign;
    entry.alpha = alpha;
    SDL_Surface* surface = nullptr;
    // A label of size 22 rendered ahead serves a request for 20 and is recorded as 22; one of size
    // 20 does not serve a request for 22.
    if (auto ahead = ahead_.find(key); ahead != ahead_.end() && ahead->second.pixelSize >= pixelSize) {
        surface = ahead->second.surface;
        entry.pixelSize = ahead->second.pixelSize;
        ahead_.erase(ahead);
    } else {
        surface = Render(layout_, command, alpha, frame);
        ++rendered_;
    }
    if (surface) {
        atlas_.Add(surface, entry.region);
        SDL_FreeSurface(surface);
    }
    return entry;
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

void TextCache::Repack(std::uint64_t frame) {
    std::vector<Entry*> held;
    for (auto& [key, entry] : texts_) {
        if (TextureAtlas::InPage(entry.region)) held.push_back(&entry);
    }
    std::stable_sort(held.begin(), held.end(), [](const Entry* a, const Entry* b) { return a->region.h > b->region.h; });
    for (Entry* entry : held) {
        // The same runs at the same size and alpha render the same pixels.
        SDL_Surface* surface = layout_.Render(entry->runs, entry->pixelSize, entry->wrapWidth, entry->align, entry->alpha, frame);
        // Cleared, not removed: Add gave the pages new packers before calling back, so releasing
        // the old slot would act on a packer that did not hand it out.
        entry->region = TextureAtlas::Region{};
        if (!surface) continue;
        atlas_.Add(surface, entry->region);
        SDL_FreeSurface(surface);
        ++rendered_;
    }
}

}  // namespace platform
