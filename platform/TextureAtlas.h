#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ShelfPacker.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

// Small cached images (pictures, labels) share a few big textures so the renderer can draw long
// runs of them in one call; under a software GL that is most of the frame time. Images too big
// for a page, or arriving when every page is full, get a texture of their own.
class TextureAtlas {
public:
    // Nothing we draw needs more; a runaway layout must not allocate gigabytes.
    static constexpr int kMaxTextureSide = 4096;

    struct Region {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;   // the image inside texture
        int page = -1;                    // -1: a texture of its own
        ShelfPacker::Slot slot;
        // Pixels a texel stands for: a big picture made of solid blocks (a checkered floor) is
        // kept at one texel a block and drawn scaled up, which shows the same pixels.
        int blockW = 1, blockH = 1;
        std::size_t bytes = 0;            // its own texture's size
    };

    // Pages are created as they are needed, so their size is what the first screen costs: the
    // game's small images fit one 1024 x 512 page (2 MiB; the GL clears all of it), where a
    // 2048-pixel one held 16 MiB for them. Wide pages keep shelves long enough to fill.
    TextureAtlas(SDL_Renderer* renderer, int pageWidth = 1024, int pageHeight = 512, int maxPages = 16,
                 int maxSide = 512);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Copies the surface in. False (and an SDL error) when no texture could be made. blocks: the
    // image may be stored at one texel a solid block (pictures; text is placed by its size).
    bool Add(SDL_Surface* surface, Region& out, bool blocks = false);
    void Remove(Region& region);
    // Called when an image fits no page, before a new page is made: whoever owns the images may
    // remove some (those no longer shown), so that pages only grow for what is on screen. Pages
    // are never given back, so without it the first minutes of play would set the size for good.
    void SetMakeRoom(std::function<void()> makeRoom) { makeRoom_ = std::move(makeRoom); }
    // Called when an image still fits no page after that: evictions leave the shelves full of
    // holes too short for it, so the pages are emptied and the owners add every image they keep
    // in a page again (tallest first), each into its own Region, which moves it. Regions handed
    // out earlier in the frame then show the image at its new place.
    void SetRepack(std::function<void()> repack) { repack_ = std::move(repack); }

    // Whether the region lies in a page (and moves in a repack), not in a texture of its own.
    static bool InPage(const Region& region) { return region.texture && region.page >= 0; }

    std::size_t Pages() const { return pages_.size(); }
    std::size_t OwnTextures() const { return own_; }
    std::size_t OwnTextureBytes() const { return ownBytes_; }
    int PageWidth() const { return pageW_; }
    int PageHeight() const { return pageH_; }

private:
    struct Page {
        SDL_Texture* texture = nullptr;
        std::unique_ptr<ShelfPacker> packer;
    };
    bool Upload(SDL_Texture* texture, int x, int y, SDL_Surface* surface, bool border);

    SDL_Renderer* renderer_;
    int pageW_;
    int pageH_;
    int maxPages_;
    int maxSide_;
    std::function<void()> makeRoom_;
    std::function<void()> repack_;
    bool repacking_ = false;
    std::vector<Page> pages_;
    std::size_t own_ = 0;
    std::size_t ownBytes_ = 0;
};

}  // namespace platform
