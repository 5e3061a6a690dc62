#include "platform/TextureAtlas.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace platform {

namespace {

// One transparent texel around each image keeps neighbours from bleeding into partial fills.
constexpr int kBorder = 1;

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

bool TextureAtlas::Add(SDL_Surface* surface, Region& out) {
    out = Region{};
    const int w = surface->w, h = surface->h;
    if (w <= maxSide_ && h <= maxSide_) {
        for (std::size_t i = 0; i <= pages_.size(); ++i) {
            if (i == pages_.size()) {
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
    SDL_Texture* own = SDL_CreateTexture(renderer_, direct ? format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888),
                                         SDL_TEXTUREACCESS_STATIC, w, h);
    if (!own) return false;
    SDL_SetTextureBlendMode(own, SDL_BLENDMODE_BLEND);
    const bool uploaded = direct ? SDL_UpdateTexture(own, nullptr, surface->pixels, surface->pitch) == 0
                                 : Upload(own, 0, 0, surface, false);
    if (!uploaded) {
        SDL_DestroyTexture(own);
        return false;
    }
    out.texture = own;
    out.w = w;
    out.h = h;
    ++own_;
    return true;
}

void TextureAtlas::Remove(Region& region) {
    if (!region.texture) return;
    if (region.page < 0) {
        SDL_DestroyTexture(region.texture);
        --own_;
    } else if (region.page < static_cast<int>(pages_.size())) {
        pages_[static_cast<std::size_t>(region.page)].packer->Release(region.slot);
    }
    region = Region{};
}

}  // namespace platform
