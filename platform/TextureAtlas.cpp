#include "platform/TextureAtlas.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <numeric>

namespace platform {

namespace {

// One transparent texel around each image keeps neighbours from bleeding into partial fills.
constexpr int kBorder = 1;

// The widest and tallest blocks of one colour the image is tiled by, edge to edge: the largest
// bw dividing w and every column where a row changes colour, and bh dividing h and every row that
// differs from the one above. A row like the one above changes colour where that one does, so
// only new rows are walked; anything drawn smooth is 1 x 1 within its first rows.
void SolidBlocks(const SDL_Surface* surface, int& bw, int& bh) {
    bw = surface->w;
    bh = surface->h;
    const auto* base = static_cast<const Uint8*>(surface->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(surface->w) * 4;
    for (int y = 0; y < surface->h && (bw > 1 || bh > 1); ++y) {
        const Uint8* bytes = base + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        if (y > 0) {
            if (std::memcmp(bytes, bytes - surface->pitch, rowBytes) == 0) continue;
            bh = std::gcd(bh, y);
        }
        const auto* row = reinterpret_cast<const Uint32*>(bytes);
        for (int x = 1; x < surface->w && bw > 1; ++x) {
            if (row[x] != row[x - 1]) bw = std::gcd(bw, x);
        }
    }
}

// One pixel of each bw x bh block, in the surface's own format.
SDL_Surface* OneTexelABlock(const SDL_Surface* surface, int bw, int bh) {
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, surface->w / bw, surface->h / bh, 32, surface->format->format);
    if (!small) return nullptr;
    const auto* base = static_cast<const Uint8*>(surface->pixels);
    for (int y = 0; y < small->h; ++y) {
        const auto* from = reinterpret_cast<const Uint32*>(base + static_cast<std::ptrdiff_t>(y) * bh * surface->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(small->pixels) + static_cast<std::ptrdiff_t>(y) * small->pitch);
        for (int x = 0; x < small->w; ++x) to[x] = from[x * bw];
    }
    return small;
}

}  // namespace

TextureAtlas::TextureAtlas(SDL_Renderer* renderer, int pageWidth, int pageHeight, int maxPages, int maxSide)
    : renderer_(renderer), pageW_(pageWidth), pageH_(pageHeight), maxPages_(maxPages), maxSide_(maxSide) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0) pageW_ = std::min(pageW_, info.max_texture_width);
        if (info.max_texture_height > 0) pageH_ = std::min(pageH_, info.max_texture_height);
    }
    maxSide_ = std::min({maxSide_, pageW_ - 2 * kBorder, pageH_ - 2 * kBorder});
}

TextureAtlas::~TextureAtlas() {
    for (Page& page : pages_) SDL_DestroyTexture(page.texture);
}

bool TextureAtlas::Upload(SDL_Texture* texture, int x, int y, SDL_Surface* surface, bool border) {
    // Pages hold ARGB8888; a padded copy also clears whatever an earlier image left around it.
    const int pad = border ? kBorder : 0;
    SDL_Surface* staged = SDL_CreateRGBSurfaceWithFormat(0, surface->w + 2 * pad, surface->h + 2 * pad, 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
    if (!staged) return false;
    SDL_FillRect(staged, nullptr, 0);
    SDL_BlendMode mode;
    SDL_GetSurfaceBlendMode(surface, &mode);
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_Rect inner{pad, pad, surface->w, surface->h};
    bool ok = SDL_BlitSurface(surface, nullptr, staged, &inner) == 0;
    SDL_SetSurfaceBlendMode(surface, mode);
    if (ok) {
        SDL_Rect target{x - pad, y - pad, staged->w, staged->h};
        ok = SDL_UpdateTexture(texture, &target, staged->pixels, staged->pitch) == 0;
    }
    SDL_FreeSurface(staged);
    return ok;
}

bool TextureAtlas::Add(SDL_Surface* surface, Region& out, bool blocks) {
    out = Region{};
    const int w = surface->w, h = surface->h;
    if (w <= maxSide_ && h <= maxSide_) {
        bool roomMade = false, repacked = false;
        for (std::size_t i = 0; i <= pages_.size(); ++i) {
            if (i == pages_.size()) {
                if (!pages_.empty() && !repacking_ && makeRoom_ && !roomMade) {
                    roomMade = true;
                    makeRoom_();
                    i = static_cast<std::size_t>(-1);   // every page again
                    continue;
                }
                if (!pages_.empty() && !repacking_ && repack_ && !repacked) {
                    repacked = true;
                    repacking_ = true;
                    for (Page& page : pages_) page.packer = std::make_unique<ShelfPacker>(pageW_, pageH_);
                    repack_();
                    repacking_ = false;
                    i = static_cast<std::size_t>(-1);   // every page again
                    continue;
                }
                if (static_cast<int>(pages_.size()) >= maxPages_) break;
                Page page;
                page.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                 pageW_, pageH_);
                if (!page.texture) break;
                SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
                page.packer = std::make_unique<ShelfPacker>(pageW_, pageH_);
                pages_.push_back(std::move(page));
            }
            Page& page = pages_[i];
            auto slot = page.packer->Allocate(w + 2 * kBorder, h + 2 * kBorder);
            if (!slot) continue;
            if (!Upload(page.texture, slot->x + kBorder, slot->y + kBorder, surface, true)) {
                page.packer->Release(*slot);
                return false;
            }
            out.texture = page.texture;
            out.x = slot->x + kBorder;
            out.y = slot->y + kBorder;
            out.w = w;
            out.h = h;
            out.page = static_cast<int>(i);
            out.slot = *slot;
            return true;
        }
    }
    // A big picture in a 32-bit format the renderer takes goes up as it is: a converted copy of
    // a window-sized picture costs milliseconds and megabytes at start.
    const Uint32 format = surface->format->format;
    const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888;
    int bw = 1, bh = 1;
    if (blocks && direct && !SDL_MUSTLOCK(surface)) SolidBlocks(surface, bw, bh);
    SDL_Surface* small = bw * bh > 1 ? OneTexelABlock(surface, bw, bh) : nullptr;
    if (!small) bw = bh = 1;
    SDL_Surface* source = small ? small : surface;
    SDL_Texture* own = SDL_CreateTexture(renderer_, direct ? format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888),
                                         SDL_TEXTUREACCESS_STATIC, source->w, source->h);
    bool uploaded = own != nullptr;
    if (own) {
        SDL_SetTextureBlendMode(own, SDL_BLENDMODE_BLEND);
        uploaded = direct ? SDL_UpdateTexture(own, nullptr, source->pixels, source->pitch) == 0
                          : Upload(own, 0, 0, source, false);
    }
    if (!uploaded) {
        SDL_DestroyTexture(own);
        SDL_FreeSurface(small);
        return false;
    }
    out.texture = own;
    out.w = source->w;
    out.h = source->h;
    out.blockW = bw;
    out.blockH = bh;
    out.bytes = static_cast<std::size_t>(source->w) * static_cast<std::size_t>(source->h) * 4;
    SDL_FreeSurface(small);
    ++own_;
    ownBytes_ += out.bytes;
    return true;
}

void TextureAtlas::Remove(Region& region) {
    if (!region.texture) return;
    if (region.page < 0) {
        SDL_DestroyTexture(region.texture);
        --own_;
        ownBytes_ -= region.bytes;
    } else if (region.page < static_cast<int>(pages_.size())) {
        pages_[static_cast<std::size_t>(region.page)].packer->Release(region.slot);
    }
    region = Region{};
}

}  // namespace platform
