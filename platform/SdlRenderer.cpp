#include "platform/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/ImageLibrary.h"
#include "platform/SdlColor.h"

namespace platform {

using engine::DrawCommand;
using engine::DrawList;
using engine::FillMethod;
using engine::PixelRect;
using engine::TextRun;

namespace {

constexpr int kMaxTextureSide = TextureAtlas::kMaxTextureSide;
// Pictures and texts are swept on every 64th frame only, so an unused entry can outlive
// kEvictAfterFrames by some dozens of frames.
constexpr std::uint64_t kEvictEvery = 64;

// Rects that do not meet give zero size, never a negative one: spans 0..10 and 20..30 give x0 =
// 20, x1 = 10, and the width -10 is raised to 0.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return PixelRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The test is negated so that a NaN size counts as empty too.
bool Empty(const PixelRect& r) { return !(r.w > 0 && r.h > 0); }

// The size a picture command is drawn at, in whole pixels; false when it cannot show.
bool PictureSize(const DrawCommand& command, const PixelRect& bounds, int& w, int& h) {
    if (Empty(Intersect(command.rect, bounds)) || command.color.a <= 0.0f) return false;
    // ShownPictures and Prepare both take the size from here, so what is prefetched has exactly
    // the size that is looked up later. A width of 0.3 rounds to 0 and is raised to 1, as a
    // picture needs at least one pixel.
    w = std::clamp(static_cast<int>(std::lround(command.rect.w)), 1, kMaxTextureSide);
    h = std::clamp(static_cast<int>(std::lround(command.rect.h)), 1, kMaxTextureSide);
    return true;
}

SDL_Renderer* CreateRenderer(SDL_Window* window, const SdlRenderer::Options& options) {
    // With -1 SDL picks the first driver that supports the flags.
    int index = -1;
    if (!options.renderDriver.empty()) {
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && options.renderDriver == info.name) index = i;
        }
        // A driver asked for by name is never quietly swapped for another one.
        if (index < 0) throw std::runtime_error("render driver not available: " + options.renderDriver);
    }
    Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED | vsync);
    // Video drivers without GL (dummy) only offer the software renderer.
    if (!renderer) renderer = SDL_CreateRenderer(window, index, vsync);
    if (!renderer) throw std::runtime_error(std::string("renderer could not be created: ") + SDL_GetError());
    // Plain fills and lines blend by the renderer's own mode, which is off by default; without
    // this a half-transparent Solid would cover what is below it.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return renderer;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Window* window, const Options& options, TextLayout& text)
    : renderer_(CreateRenderer(window, options), SDL_DestroyRenderer),
      atlas_(renderer_.get()),
      pictures_(atlas_, options.assetDir),
      texts_(atlas_, text),
      streams_(renderer_.get()),
      text_(text) {
    // A full atlas first drops what neither this frame nor the last one drew (scrolled away, a
    // counter's old values); what this frame has already looked up stays where it is.
    atlas_.SetMakeRoom([this] {
        const std::uint64_t limit = frame_ > 1 ? frame_ - 1 : 0;
        pictures_.Evict(limit);
        texts_.Evict(limit);
    });
    atlas_.SetRepack([this] {
        pictures_.Repack();
        texts_.Repack(frame_);
    });
}

SdlRenderer::~SdlRenderer() = default;

std::string SdlRenderer::DriverName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_.get(), &info) != 0) return "";
    return info.name;
}

void SdlRenderer::WaitForRenderer() {
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_.get(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
}

bool SdlRenderer::UploadStreamingTexture(const engine::StreamingTexture& texture) {
    // frame_ rises only in Present, so this look-up carries the number of the last presented
    // frame.
    return streams_.Get(texture, true, frame_) != nullptr;
}

// Asked of SDL on each call instead of kept, so a resized window is followed from the next frame
// on.
int SdlRenderer::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return w;
}

int SdlRenderer::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    return h;
}

SdlRenderer::Stats SdlRenderer::CacheStats() const {
    // Filled by position: the order here must match the order of the fields in Stats.
    return Stats{pictures_.Size(), texts_.Size(), text_.Fonts(), pictures_.Rasterised(), texts_.Rendered(),
                 atlas_.Pages(), atlas_.OwnTextures(), atlas_.OwnTextureBytes(), streams_.Size(),
                 streams_.Uploads()};
}

void SdlRenderer::Evict() {
    // The numbers are unsigned, so early frames need the guard: at frame 64 the plain difference
    // would wrap to a huge limit, while at frame 320 the limit is 20.
    const std::uint64_t limit = frame_ > kEvictAfterFrames ? frame_ - kEvictAfterFrames : 0;
    pictures_.Evict(limit);
    texts_.Evict(limit);
}

void SdlRenderer::Present(const DrawList& list) {
    // Raised before drawing, so this frame's look-ups carry the newest number and the eviction
    // below, whose limit lies well behind it, is measured against that.
    ++frame_;
    DrawFrame(list, true);
    StoreFrame(list);
    SDL_RenderPresent(renderer_.get());
    presented_ = true;
    // Every frame: a dead video's texture is big.
    streams_.Sweep(frame_ > kEvictAfterFrames ? frame_ - kEvictAfterFrames : 0);
    if (frame_ % kEvictEvery == 0) Evict();
}

namespace {

// Letterbox bars stay clearColor: nothing draws outside the canvas.
PixelRect Stage(const DrawList& list, int width, int height) {
    const PixelRect window{0, 0, static_cast<float>(width), static_cast<float>(height)};
    // An empty canvas stands for the whole window. A canvas reaching past the window is cut to it.
    return Empty(list.canvas) ? window : Intersect(window, list.canvas);
}

}  // namespace

// Needs an output size but no renderer, so it can already run on the size that onWindow reports. A
// picture shown by two commands is listed twice.
void SdlRenderer::ShownPictures(const DrawList& list, int width, int height, std::vector<SvgRasteriser::Request>& out) {
    out.clear();
    const PixelRect stage = Stage(list, width, height);
    for (const DrawCommand& command : list.commands) {
        if (command.kind != DrawCommand::Kind::Picture) continue;
        PixelRect bounds = command.clipped ? Intersect(stage, command.clip) : stage;
        int w = 0, h = 0;
        if (!Empty(bounds) && PictureSize(command, bounds, w, h)) out.push_back({command.picture, w, h});
    }
}

void SdlRenderer::ShownTexts(const DrawList& list, int width, int height, std::vector<const DrawCommand*>& out) {
    out.clear();
    const PixelRect stage = Stage(list, width, height);
    for (const DrawCommand& command : list.commands) {
        if (command.kind != DrawCommand::Kind::Text) continue;
        const PixelRect bounds = command.clipped ? Intersect(stage, command.clip) : stage;
        if (!Empty(Intersect(command.rect, bounds))) out.push_back(&command);
    }
}

void SdlRenderer::DrawFrame(const DrawList& list, bool upload) {
    const PixelRect stage = Stage(list, Width(), Height());
    // What shows of a new screen is rasterised side by side first; the loop below then uploads
    // it in command order.
    ShownPictures(list, Width(), Height(), wanted_);
    pictures_.Prefetch(wanted_);
    prepared_.clear();
    for (const DrawCommand& command : list.commands) {
        PixelRect bounds = command.clipped ? Intersect(stage, command.clip) : stage;
        if (Empty(bounds)) continue;
        Prepared item;
        if (Prepare(command, bounds, upload, item)) prepared_.push_back(item);
    }
    pictures_.DropPrefetched();
    texts_.DropPrefetched();

    SDL_Color clear = ToSdl(list.clearColor);
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    clipSet_ = false;
    SDL_SetRenderDrawColor(renderer_.get(), clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_.get());
    for (const Prepared& item : prepared_) DrawOne(item);
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    clipSet_ = false;
    prepared_.clear();
}

void SdlRenderer::ApplyClip(const PixelRect& clip, bool whole) {
    if (whole) {
        if (clipSet_) SDL_RenderSetClipRect(renderer_.get(), nullptr);
        clipSet_ = false;
        return;
    }
    // Rounded outwards so that partly covered pixels still draw: a clip from 10.4 to 15.6 becomes
    // 10 to 16, six pixels wide.
    int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
    int x1 = static_cast<int>(std::ceil(clip.x + clip.w)), y1 = static_cast<int>(std::ceil(clip.y + clip.h));
    // Neighbouring commands often share a clip, and setting the same one again would be wasted
    // work.
    if (clipSet_ && x0 == clipX_ && y0 == clipY_ && x1 - x0 == clipW_ && y1 - y0 == clipH_) return;
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_.get(), &r);
    clipSet_ = true;
    clipX_ = x0;
    clipY_ = y0;
    clipW_ = r.w;
    clipH_ = r.h;
}

// Looks the command's image up (rasterising or laying it out when new) and culls what cannot
// show: off-screen and clipped-away pictures cost nothing, not even a rasterisation.
bool SdlRenderer::Prepare(const DrawCommand& command, const PixelRect& bounds, bool upload, Prepared& out) {
    out.command = &command;
    out.bounds = bounds;
    switch (command.kind) {
    case DrawCommand::Kind::Solid:
        return !Empty(Intersect(command.rect, bounds)) && command.color.a > 0.0f;
    case DrawCommand::Kind::Picture: {
        int w = 0, h = 0;
        if (!PictureSize(command, bounds, w, h)) return false;
        out.region = pictures_.Get(command.picture, w, h, frame_);   // null: drawn as the placeholder
        return true;
    }
    case DrawCommand::Kind::Text: {
        if (!command.runs || command.runs->empty()) return false;
        float alpha = 0.0f;
        for (const TextRun& run : *command.runs) alpha = std::max(alpha, std::clamp(run.color.a, 0.0f, 1.0f));
        if (alpha <= 0.0f) return false;
        out.alpha = ToByte(alpha);
        const TextCache::Entry& entry = texts_.Get(command, alpha, frame_);
        if (!entry.region.texture) return false;
        const PixelRect& r = command.rect;
        // Rendered at a larger size for a label drawn at several: drawn as at the size asked for.
        const float shrink = static_cast<float>(TextCache::PixelSize(command)) / static_cast<float>(entry.pixelSize);
        float tw = static_cast<float>(entry.region.w), th = static_cast<float>(entry.region.h);
        if (shrink < 1.0f) {
            tw *= shrink;
            th *= shrink;
        }
        // A label fits itself in canvas units; drawn at whole pixel sizes with hinting, it may
        // come out a few pixels wider than its rectangle. It is drawn that little smaller.
        if (!command.wrap && r.w > 0 && r.h > 0 && (tw > r.w + 1 || th > r.h + 1)) {
            const float scale = std::min(tw > r.w + 1 ? r.w / tw : 1.0f, th > r.h + 1 ? r.h / th : 1.0f);
            tw *= scale;
            th *= scale;
        }
        float x = r.x, y = r.y;
        switch (command.hAlign) {
        case engine::HAlign::Left: break;
        case engine::HAlign::Center: x += (r.w - tw) * 0.5f; break;
        case engine::HAlign::Right: x += r.w - tw; break;
        }
        switch (command.vAlign) {
        case engine::VAlign::Top: break;
        case engine::VAlign::Middle: y += (r.h - th) * 0.5f; break;
        case engine::VAlign::Bottom: y += r.h - th; break;
        }
        // Whole pixels keep glyphs crisp.
        out.placed = PixelRect{std::floor(x + 0.5f), std::floor(y + 0.5f), tw, th};
        out.region = &entry.region;
        return !Empty(Intersect(out.placed, bounds));
    }
    case DrawCommand::Kind::Texture:
        if (!command.texture || Empty(Intersect(command.rect, bounds)) || command.color.a <= 0.0f) return false;
        out.region = streams_.Get(*command.texture, upload, frame_);
        return out.region != nullptr;
    }
    return false;
}

void SdlRenderer::DrawOne(const Prepared& item) {
    const PixelRect& bounds = item.bounds;
    // Bounds that cover the whole output need no clip rectangle at all.
    const bool whole = bounds.x <= 0 && bounds.y <= 0 && bounds.x + bounds.w >= Width() &&
                       bounds.y + bounds.h >= Height();
    ApplyClip(bounds, whole);
    const DrawCommand& command = *item.command;
    switch (command.kind) {
    case DrawCommand::Kind::Solid: DrawFilled(nullptr, command, command.rect); break;
    case DrawCommand::Kind::Picture:
        if (item.region) {
            DrawFilled(item.region, command, PicturePlace(command.rect, *item.region));
        } else {
            DrawPlaceholder(command.rect);
        }
        break;
    case DrawCommand::Kind::Text: {
        const TextureAtlas::Region& region = *item.region;
        // Colour and alpha mods belong to the texture, and an atlas page is shared by many images,
        // so the tint left by an earlier picture must be overwritten here.
        SDL_SetTextureColorMod(region.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(region.texture, item.alpha);
        SDL_Rect src{region.x, region.y, region.w, region.h};
        SDL_FRect dst{item.placed.x, item.placed.y, item.placed.w, item.placed.h};
        SDL_RenderCopyF(renderer_.get(), region.texture, &src, &dst);
        break;
    }
    case DrawCommand::Kind::Texture: DrawFilled(item.region, command, command.rect); break;
    }
}

// A picture drawn at the rounded size it was rasterised at is drawn texel for pixel at whole
// pixels; one drawn smaller than its raster is scaled into its rect. Left at a fractional place, pixel centres fall on texel edges and the nearest texel
// is decided by rounding, which depends on where the picture sits in its texture: the same
// picture moved by a row from one atlas place to another, or took a row of the clear border.
PixelRect SdlRenderer::PicturePlace(const PixelRect& rect, const TextureAtlas::Region& region) {
    // A rect clamped to the largest texture keeps its size too: that picture is stretched anyway.
    const int w = region.w * region.blockW, h = region.h * region.blockH;
    // A region texel stands for blockW by blockH picture pixels. A rect 100.4 wide at x 10.6
    // matches a 100 pixel picture and is drawn 100 wide at x 11.
    if (w != std::lround(rect.w) || h != std::lround(rect.h)) return rect;
    return PixelRect{std::floor(rect.x + 0.5f), std::floor(rect.y + 0.5f), static_cast<float>(w), static_cast<float>(h)};
}

// Draws a texture (or a plain colour when texture is null) into r, tinted with the command's
// colour, cut to its fill amount.
void SdlRenderer::DrawFilled(const TextureAtlas::Region* region, const DrawCommand& command, const PixelRect& r) {
    const SDL_Color tint = ToSdl(command.color);
    // Simple ignores fillAmount, so a command that leaves it at 0 still draws in full.
    float amount = command.fill == FillMethod::Simple ? 1.0f : std::clamp(command.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    SDL_Texture* texture = region ? region->texture : nullptr;
    int pageW = 1, pageH = 1;
    if (texture) {
        // Regions are measured in texels, but vertices need coordinates from 0 to 1 over the whole
        // page, hence the page's size.
        SDL_QueryTexture(texture, nullptr, nullptr, &pageW, &pageH);
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
    } else {
        SDL_SetRenderDrawColor(renderer_.get(), tint.r, tint.g, tint.b, tint.a);
    }

    // Draws the part of r between two corners given as fractions of it, with the matching part of
    // the region. Only straight cuts and full images come through here.
    auto copy = [&](float u0, float v0, float u1, float v1) {
        SDL_FRect dst{r.x + u0 * r.w, r.y + v0 * r.h, (u1 - u0) * r.w, (v1 - v0) * r.h};
        if (!texture) {
            SDL_RenderFillRectF(renderer_.get(), &dst);
            return;
        }
        const bool whole = u0 <= 0 && v0 <= 0 && u1 >= 1 && v1 >= 1;
        if (!whole && (region->blockW > 1 || region->blockH > 1)) {
            // The cut falls on whole pixels of the picture, inside a texel: texture coordinates.
            const float pw = static_cast<float>(region->w * region->blockW);
            const float ph = static_cast<float>(region->h * region->blockH);
            // An integer source rect cannot cut inside a texel. With 10 texels of 4 pixels each, u
            // = 0.33 is pixel 13.2, rounded to 13, which is texel 3.25 of the region.
            auto tu = [&](float u) { return (region->x + std::round(u * pw) / pw * region->w) / pageW; };
            auto tv = [&](float v) { return (region->y + std::round(v * ph) / ph * region->h) / pageH; };
            SDL_Vertex quad[4];
            const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
            for (int i = 0; i < 4; ++i) {
                quad[i].position = SDL_FPoint{r.x + us[i] * r.w, r.y + vs[i] * r.h};
                quad[i].color = tint;
                quad[i].tex_coord = SDL_FPoint{tu(us[i]), tv(vs[i])};
            }
            // Two triangles that share the diagonal from the top left to the bottom right corner.
            const int corners[6] = {0, 1, 2, 0, 2, 3};
            SDL_SetTextureColorMod(texture, 255, 255, 255);   // the vertices carry the tint
            SDL_SetTextureAlphaMod(texture, 255);
            SDL_RenderGeometry(renderer_.get(), texture, quad, 4, corners, 6);
            return;
        }
        // Both edges are rounded and the size is their difference, so the far edge stays on the
        // region's end: a Vertical fill of 0.25 on 40 texels starts at 30 and is 10 high.
        SDL_Rect src{static_cast<int>(std::lround(u0 * region->w)), static_cast<int>(std::lround(v0 * region->h)), 0, 0};
        src.w = static_cast<int>(std::lround(u1 * region->w)) - src.x;
        src.h = static_cast<int>(std::lround(v1 * region->h)) - src.y;
        // A cut thinner than half a texel rounds to nothing: 0.004 of 50 texels is 0.2, so no draw
        // is made.
        if (src.w <= 0 || src.h <= 0) return;
        // The offset in the page is added last, because the size above is taken between edges
        // inside the region.
        src.x += region->x;
        src.y += region->y;
        SDL_RenderCopyF(renderer_.get(), texture, &src, &dst);
    };

    // A full radial fill is a plain rectangle, so it skips the fan.
    if (amount >= 1.0f || command.fill == FillMethod::Simple) {
        copy(0, 0, 1, 1);
        return;
    }
    switch (command.fill) {
    case FillMethod::Horizontal: copy(0, 0, amount, 1); return;
    // Fills from the bottom up: an amount of 0.25 shows v from 0.75 to 1.
    case FillMethod::Vertical: copy(0, 1.0f - amount, 1, 1); return;
    case FillMethod::Radial360: break;
    case FillMethod::Simple: return;
    }

    // Radial: a fan from the centre sweeping clockwise from 12 o'clock. Angles are measured in
    // the unit square, so the rect's corners sit at 1/8, 3/8, 5/8 and 7/8 of the sweep whatever
    // its aspect.
    auto edgePoint = [](float turns, float& u, float& v) {
        const float a = turns * 2.0f * std::numbers::pi_v<float>;
        float dx = std::sin(a), dy = -std::cos(a);
        // Stretches the direction until its longer part reaches the square's edge: at 1/8 turn dx
        // is 0.707 and dy -0.707, s is 1.414, and the point is the top right corner (1, 0).
        float s = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
        u = 0.5f + 0.5f * dx * s;
        v = 0.5f + 0.5f * dy * s;
    };
    // The fan needs a stop at each corner it passes, as a straight line between edge points on two
    // sides would cut that corner off. An amount of 0.5 gives 0, 0.125, 0.375 and 0.5, so three
    // triangles.
    std::vector<float> stops{0.0f};
    for (float corner : {0.125f, 0.375f, 0.625f, 0.875f}) {
        // Strictly less, so an amount that ends on a corner does not add that stop twice and make
        // a triangle without area.
        if (corner < amount) stops.push_back(corner);
    }
    stops.push_back(amount);

    std::vector<SDL_Vertex> vertices;
    vertices.reserve((stops.size() - 1) * 3);
    auto vertex = [&](float u, float v) {
        SDL_Vertex vx;
        vx.position = SDL_FPoint{r.x + u * r.w, r.y + v * r.h};
        vx.color = tint;
        vx.tex_coord = region ? SDL_FPoint{(region->x + u * region->w) / pageW, (region->y + v * region->h) / pageH}
                              : SDL_FPoint{u, v};
        vertices.push_back(vx);
    };
    float pu = 0, pv = 0;
    edgePoint(stops[0], pu, pv);
    for (std::size_t i = 1; i < stops.size(); ++i) {
        float u = 0, v = 0;
        edgePoint(stops[i], u, v);
        // Each triangle starts at the centre and reuses the previous edge point, so the fan has no
        // gaps.
        vertex(0.5f, 0.5f);
        vertex(pu, pv);
        vertex(u, v);
        pu = u;
        pv = v;
    }
    if (texture) {
        // The vertices carry the tint.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    // Without an index list SDL takes each three vertices as one triangle. A null texture fills
    // them with the vertex colour alone.
    SDL_RenderGeometry(renderer_.get(), texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void SdlRenderer::DrawPlaceholder(const PixelRect& r) {
    SDL_SetRenderDrawColor(renderer_.get(), 255, 0, 255, 255);
    SDL_FRect box{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer_.get(), &box);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderDrawRectF(renderer_.get(), &box);
    // The ends are pulled in by one pixel so that the diagonals stop inside the box.
    SDL_RenderDrawLineF(renderer_.get(), r.x, r.y, r.x + r.w - 1, r.y + r.h - 1);
    SDL_RenderDrawLineF(renderer_.get(), r.x + r.w - 1, r.y, r.x, r.y + r.h - 1);
}

// The command list's strings die with the frame, so keep owned copies to draw it again for a
// screenshot: after SDL_RenderPresent the back buffer's content is undefined.
void SdlRenderer::StoreFrame(const DrawList& list) {
    lastList_.clearColor = list.clearColor;
    lastList_.canvas = list.canvas;
    // The store only grows, so its strings and run vectors keep their memory from frame to frame.
    if (lastCommands_.size() < list.commands.size()) lastCommands_.resize(list.commands.size());
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        StoredCommand& stored = lastCommands_[i];
        // This copy still refers to the caller's name and runs. It must not be drawn until
        // SaveScreenshot has pointed it at the owned ones.
        stored.command = list.commands[i];
        stored.picture.assign(list.commands[i].picture);
        stored.hasRuns = list.commands[i].runs != nullptr;
        if (stored.hasRuns) stored.runs = *list.commands[i].runs;
        const engine::StreamingTexture* texture = list.commands[i].texture;
        // Holding a share keeps the raw pointer in stored.command valid. The texture must be owned
        // by a shared_ptr, or shared_from_this throws.
        stored.texture = texture ? texture->shared_from_this() : nullptr;
    }
    // Slots past this frame's commands must not keep older textures alive.
    for (std::size_t i = list.commands.size(); i < lastCount_; ++i) lastCommands_[i].texture.reset();
    // Slots from here on are leftovers of longer frames and must not be drawn.
    lastCount_ = list.commands.size();
}

bool SdlRenderer::SaveScreenshot(const std::string& path, std::string& error) {
    if (!presented_) {
        error = "no frame has been presented yet";
        return false;
    }
    lastList_.commands.resize(lastCount_);
    for (std::size_t i = 0; i < lastCount_; ++i) {
        StoredCommand& stored = lastCommands_[i];
        lastList_.commands[i] = stored.command;
        lastList_.commands[i].picture = stored.picture;
        lastList_.commands[i].runs = stored.hasRuns ? &stored.runs : nullptr;
    }
    DrawFrame(lastList_, false);
    lastList_.commands.clear();

    const int w = Width(), h = Height();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        error = std::string("screenshot surface: ") + SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0;
    if (!ok) {
        error = std::string("reading the frame failed: ") + SDL_GetError();
    } else if (std::string why; !ImageLibrary::SavePng(surface, path, why)) {
        ok = false;
        error = "writing " + path + " failed: " + why;
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace platform
