#include "platform/SdlBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "engine/services/Log.h"

namespace platform {

using engine::Color;
using engine::DrawCommand;
using engine::DrawList;
using engine::FillMethod;
using engine::InputEvent;
using engine::KeyCode;
using engine::Log;
using engine::PixelRect;
using engine::TextRun;

namespace {

SDL_Point WindowPlace(std::optional<int> x, std::optional<int> y, int w, int h);

// Nothing we draw needs more; a runaway layout must not allocate gigabytes.
constexpr int kMaxTextureSide = 4096;
constexpr std::uint64_t kEvictEvery = 64;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color ToSdl(const Color& c) {
    return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return PixelRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Empty(const PixelRect& r) { return !(r.w > 0 && r.h > 0); }

std::runtime_error SdlError(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

// Rewrites the root <svg> tag so the picture fills exactly w x h pixels, stretched like a UI
// image. SDL_image keeps the document's aspect ratio and sizes by its width/height attributes,
// so the root gets our size and preserveAspectRatio="none" over the original viewBox.
std::string SizedSvg(const std::string& source, int w, int h) {
    std::size_t open = source.find("<svg");
    while (open != std::string::npos && open + 4 < source.size() &&
           !std::isspace(static_cast<unsigned char>(source[open + 4])) && source[open + 4] != '>') {
        open = source.find("<svg", open + 4);
    }
    if (open == std::string::npos) return source;
    std::size_t pos = open + 4;
    std::string kept;
    std::string width, height;
    bool hasViewBox = false;
    // Attributes: name="value" or name='value'.
    while (pos < source.size()) {
        while (pos < source.size() && std::isspace(static_cast<unsigned char>(source[pos]))) ++pos;
        if (pos >= source.size() || source[pos] == '>' || source[pos] == '/') break;
        std::size_t nameStart = pos;
        while (pos < source.size() && source[pos] != '=' && source[pos] != '>' &&
               !std::isspace(static_cast<unsigned char>(source[pos]))) {
            ++pos;
        }
        std::string name = source.substr(nameStart, pos - nameStart);
        while (pos < source.size() && std::isspace(static_cast<unsigned char>(source[pos]))) ++pos;
        std::string value;
        if (pos < source.size() && source[pos] == '=') {
            ++pos;
            while (pos < source.size() && std::isspace(static_cast<unsigned char>(source[pos]))) ++pos;
            if (pos >= source.size()) break;
            char quote = source[pos];
            if (quote != '"' && quote != '\'') break;
            std::size_t end = source.find(quote, pos + 1);
            if (end == std::string::npos) return source;
            value = source.substr(pos + 1, end - pos - 1);
            pos = end + 1;
        }
        if (name == "width") {
            width = value;
        } else if (name == "height") {
            height = value;
        } else if (name == "preserveAspectRatio") {
            // replaced below
        } else {
            if (name == "viewBox") hasViewBox = true;
            kept += ' ';
            kept += name;
            kept += "=\"";
            kept += value;
            kept += '"';
        }
    }
    std::string out = source.substr(0, open + 4);
    out += kept;
    if (!hasViewBox && !width.empty() && !height.empty()) {
        out += " viewBox=\"0 0 " + std::to_string(std::atof(width.c_str())) + " " +
               std::to_string(std::atof(height.c_str())) + "\"";
    }
    out += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" preserveAspectRatio=\"none\"";
    out += source.substr(pos);
    return out;
}

void AppendKeyInt(std::string& key, int v) {
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    key.append(bytes, sizeof v);
}

}  // namespace

struct SdlBackend::Piece {
    std::string text;
    SDL_Color color;
};

struct SdlBackend::Line {
    std::vector<Piece> pieces;
};

std::string SdlBackend::FindSystemFont() {
    // Bold reads better at phone sizes; the regular face is the fallback.
    static const char* const kCandidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    };
    for (const char* path : kCandidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return "";
}

SdlBackend::SdlBackend(Options options) : options_(std::move(options)) {
    fontPath_ = options_.fontPath.empty() ? FindSystemFont() : options_.fontPath;
    if (fontPath_.empty()) {
        throw std::runtime_error(
            "no font found: install fonts-dejavu-core (DejaVuSans.ttf) or give a font path");
    }
    {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(fontPath_, ec)) {
            throw std::runtime_error("font not found: " + fontPath_);
        }
    }

    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlError("SDL video could not start");
    videoStarted_ = true;
    try {
        if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
        ttfStarted_ = true;
        IMG_Init(IMG_INIT_PNG);

        // Fail at startup, not at the first label, when the font file is not a font.
        if (!Font(16)) throw std::runtime_error("font could not be opened: " + fontPath_ + ": " + TTF_GetError());

        const SDL_Point place = WindowPlace(options_.x, options_.y, options_.width, options_.height);
        window_ = SDL_CreateWindow(options_.title.c_str(), place.x, place.y, options_.width, options_.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) throw SdlError("window could not be created");

        int index = -1;
        if (!options_.renderDriver.empty()) {
            for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
                SDL_RendererInfo info;
                if (SDL_GetRenderDriverInfo(i, &info) == 0 && options_.renderDriver == info.name) index = i;
            }
            if (index < 0) throw std::runtime_error("render driver not available: " + options_.renderDriver);
        }
        Uint32 vsync = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        renderer_ = SDL_CreateRenderer(window_, index, SDL_RENDERER_ACCELERATED | vsync);
        // Video drivers without GL (dummy) only offer the software renderer.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, index, vsync);
        if (!renderer_) throw SdlError("renderer could not be created");
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        atlas_ = std::make_unique<TextureAtlas>(renderer_);
        streams_ = std::make_unique<StreamingTextureCache>(renderer_);
    } catch (...) {
        for (auto& [size, entry] : fonts_) TTF_CloseFont(entry.font);
        fonts_.clear();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (ttfStarted_) TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
}

SdlBackend::~SdlBackend() {
    for (auto& [key, entry] : pictures_) atlas_->Remove(entry.region);
    for (auto& [key, entry] : texts_) atlas_->Remove(entry.region);
    atlas_.reset();
    streams_.reset();
    for (auto& [size, entry] : fonts_) TTF_CloseFont(entry.font);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    if (ttfStarted_) TTF_Quit();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlBackend::RenderDriverName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "";
    return info.name;
}

void SdlBackend::WaitForRenderer() {
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
}

int SdlBackend::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlBackend::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

SdlBackend::Stats SdlBackend::CacheStats() const {
    return Stats{pictures_.size(), texts_.size(), fonts_.size(), rasterised_, textsRendered_,
                 atlas_->Pages(), atlas_->OwnTextures(), streams_->Size(), streams_->Uploads()};
}

// ---------------------------------------------------------------------------------------------
// Events

namespace {

// A remembered place is used only while enough of the window would still lie on some display (a
// monitor may have gone since); otherwise the window is centred.
SDL_Point WindowPlace(std::optional<int> x, std::optional<int> y, int w, int h) {
    constexpr int kVisible = 64;
    if (x && y) {
        const SDL_Rect wanted{*x, *y, w, h};
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect display, common;
            if (SDL_GetDisplayBounds(i, &display) == 0 && SDL_IntersectRect(&wanted, &display, &common) &&
                common.w >= std::min(w, kVisible) && common.h >= std::min(h, kVisible)) {
                return {*x, *y};
            }
        }
    }
    return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED)};
}

KeyCode KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_F11: return KeyCode::F11;
        default: return KeyCode::None;
    }
}

}  // namespace

SdlBackend::Placement SdlBackend::WindowPlacement() const {
    if (fullscreen_) return windowed_;
    Placement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p;
}

void SdlBackend::ToggleFullscreen() {
    if (!fullscreen_) windowed_ = WindowPlacement();
    // The desktop's own mode: no mode switch, the canvas letterboxes into the whole screen.
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warning(std::string("full screen could not be switched: ") + SDL_GetError());
        return;
    }
    fullscreen_ = !fullscreen_;
    // Without a window manager to put it back, the window would keep the screen's size.
    if (!fullscreen_) {
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    const float sx = winW > 0 ? static_cast<float>(Width()) / winW : 1.0f;
    const float sy = winH > 0 ? static_cast<float>(Height()) / winH : 1.0f;
    auto pointer = [&](InputEvent::Type type, float x, float y) {
        InputEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        out.push_back(e);
    };
    auto simple = [&](InputEvent::Type type) {
        InputEvent e;
        e.type = type;
        out.push_back(e);
    };
    // Minimising and going to the background pause once; restoring resumes once.
    auto pause = [&](bool on) {
        if (paused_ == on) return;
        paused_ = on;
        simple(on ? InputEvent::Type::PauseOn : InputEvent::Type::PauseOff);
    };

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them would double them.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            pointer(ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
                    ev.button.x * sx, ev.button.y * sy);
            break;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Touchpads give fractions of a notch; "natural" scrolling reports itself flipped.
            float notches = ev.wheel.preciseY;
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches == 0) break;
            InputEvent e;
            e.type = InputEvent::Type::Scroll;
            e.scrollY = notches;
            out.push_back(e);
            break;
        }
        case SDL_KEYDOWN: {
            const KeyCode key = KeyOf(ev.key.keysym.sym);
            // Holding a page key pages on; held Escape or F11 acts once.
            if (key == KeyCode::None || (ev.key.repeat && (key == KeyCode::Escape || key == KeyCode::F11))) break;
            InputEvent e;
            e.type = InputEvent::Type::Key;
            e.key = key;
            out.push_back(e);
            break;
        }
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer(InputEvent::Type::PointerMove, ev.motion.x * sx, ev.motion.y * sy);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // One finger acts as the pointer; the others are ignored until it lifts.
            std::int64_t id = static_cast<std::int64_t>(ev.tfinger.fingerId);
            if (ev.type == SDL_FINGERDOWN) {
                if (finger_) break;
                finger_ = id;
            } else if (!finger_ || *finger_ != id) {
                break;
            }
            float x = ev.tfinger.x * static_cast<float>(Width());
            float y = ev.tfinger.y * static_cast<float>(Height());
            InputEvent::Type type = ev.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                                    : ev.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                              : InputEvent::Type::PointerMove;
            if (ev.type == SDL_FINGERUP) finger_.reset();
            pointer(type, x, y);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: simple(InputEvent::Type::FocusLost); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: simple(InputEvent::Type::FocusGained); break;
            case SDL_WINDOWEVENT_MINIMIZED: pause(true); break;
            // Restoring from maximised is no pause change.
            case SDL_WINDOWEVENT_RESTORED: pause(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                InputEvent e;
                e.type = InputEvent::Type::Resized;
                e.width = Width();
                e.height = Height();
                out.push_back(e);
                break;
            }
            default: break;
            }
            break;
        case SDL_APP_DIDENTERBACKGROUND: pause(true); break;
        case SDL_APP_DIDENTERFOREGROUND: pause(false); break;
        case SDL_QUIT: simple(InputEvent::Type::Quit); break;
        default: break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Frames

void SdlBackend::Present(const DrawList& list) {
    ++frame_;
    DrawFrame(list, true);
    StoreFrame(list);
    SDL_RenderPresent(renderer_);
    presented_ = true;
    // Every frame: a dead video's texture is big.
    streams_->Sweep(frame_ > kEvictAfterFrames ? frame_ - kEvictAfterFrames : 0);
    if (frame_ % kEvictEvery == 0) Evict();
}

void SdlBackend::DrawFrame(const DrawList& list, bool upload) {
    const PixelRect window{0, 0, static_cast<float>(Width()), static_cast<float>(Height())};
    // Letterbox bars stay clearColor: nothing draws outside the canvas.
    const PixelRect stage = Empty(list.canvas) ? window : Intersect(window, list.canvas);
    prepared_.clear();
    for (const DrawCommand& command : list.commands) {
        PixelRect bounds = command.clipped ? Intersect(stage, command.clip) : stage;
        if (Empty(bounds)) continue;
        Prepared item;
        if (Prepare(command, bounds, upload, item)) prepared_.push_back(item);
    }

    SDL_Color clear = ToSdl(list.clearColor);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipSet_ = false;
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    for (const Prepared& item : prepared_) DrawOne(item);
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipSet_ = false;
    prepared_.clear();
}

void SdlBackend::ApplyClip(const PixelRect& clip, bool whole) {
    if (whole) {
        if (clipSet_) SDL_RenderSetClipRect(renderer_, nullptr);
        clipSet_ = false;
        return;
    }
    int x0 = static_cast<int>(std::floor(clip.x)), y0 = static_cast<int>(std::floor(clip.y));
    int x1 = static_cast<int>(std::ceil(clip.x + clip.w)), y1 = static_cast<int>(std::ceil(clip.y + clip.h));
    if (clipSet_ && x0 == clipX_ && y0 == clipY_ && x1 - x0 == clipW_ && y1 - y0 == clipH_) return;
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &r);
    clipSet_ = true;
    clipX_ = x0;
    clipY_ = y0;
    clipW_ = r.w;
    clipH_ = r.h;
}

// Looks the command's image up (rasterising or laying it out when new) and culls what cannot
// show: off-screen and clipped-away pictures cost nothing, not even a rasterisation.
bool SdlBackend::Prepare(const engine::DrawCommand& command, const PixelRect& bounds, bool upload, Prepared& out) {
    out.command = &command;
    out.bounds = bounds;
    switch (command.kind) {
    case engine::DrawCommand::Kind::Solid:
        return !Empty(Intersect(command.rect, bounds)) && command.color.a > 0.0f;
    case engine::DrawCommand::Kind::Picture: {
        if (Empty(Intersect(command.rect, bounds)) || command.color.a <= 0.0f) return false;
        const int w = std::clamp(static_cast<int>(std::lround(command.rect.w)), 1, kMaxTextureSide);
        const int h = std::clamp(static_cast<int>(std::lround(command.rect.h)), 1, kMaxTextureSide);
        out.region = Picture(command.picture, w, h);   // null: drawn as the placeholder
        return true;
    }
    case engine::DrawCommand::Kind::Text: {
        if (!command.runs || command.runs->empty()) return false;
        float alpha = 0.0f;
        for (const TextRun& run : *command.runs) alpha = std::max(alpha, std::clamp(run.color.a, 0.0f, 1.0f));
        if (alpha <= 0.0f) return false;
        out.alpha = ToByte(alpha);
        TextEntry& entry = Text(command, alpha);
        if (!entry.region.texture) return false;
        const PixelRect& r = command.rect;
        const float tw = static_cast<float>(entry.region.w), th = static_cast<float>(entry.region.h);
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
    case engine::DrawCommand::Kind::Texture:
        if (!command.texture || Empty(Intersect(command.rect, bounds)) || command.color.a <= 0.0f) return false;
        out.region = streams_->Get(*command.texture, upload, frame_);
        return out.region != nullptr;
    }
    return false;
}

void SdlBackend::DrawOne(const Prepared& item) {
    const PixelRect& bounds = item.bounds;
    const bool whole = bounds.x <= 0 && bounds.y <= 0 && bounds.x + bounds.w >= Width() &&
                       bounds.y + bounds.h >= Height();
    ApplyClip(bounds, whole);
    const engine::DrawCommand& command = *item.command;
    switch (command.kind) {
    case engine::DrawCommand::Kind::Solid: DrawFilled(nullptr, command); break;
    case engine::DrawCommand::Kind::Picture:
        if (item.region) {
            DrawFilled(item.region, command);
        } else {
            DrawPlaceholder(command.rect);
        }
        break;
    case engine::DrawCommand::Kind::Text: {
        const TextureAtlas::Region& region = *item.region;
        SDL_SetTextureColorMod(region.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(region.texture, item.alpha);
        SDL_Rect src{region.x, region.y, region.w, region.h};
        SDL_FRect dst{item.placed.x, item.placed.y, item.placed.w, item.placed.h};
        SDL_RenderCopyF(renderer_, region.texture, &src, &dst);
        break;
    }
    case engine::DrawCommand::Kind::Texture: DrawFilled(item.region, command); break;
    }
}

// Draws a texture (or a plain colour when texture is null) into command.rect, tinted, cut to its
// fill amount.
void SdlBackend::DrawFilled(const TextureAtlas::Region* region, const engine::DrawCommand& command) {
    const PixelRect& r = command.rect;
    const SDL_Color tint = ToSdl(command.color);
    float amount = command.fill == FillMethod::Simple ? 1.0f : std::clamp(command.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    SDL_Texture* texture = region ? region->texture : nullptr;
    int pageW = 1, pageH = 1;
    if (texture) {
        SDL_QueryTexture(texture, nullptr, nullptr, &pageW, &pageH);
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
    } else {
        SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
    }

    auto copy = [&](float u0, float v0, float u1, float v1) {
        SDL_FRect dst{r.x + u0 * r.w, r.y + v0 * r.h, (u1 - u0) * r.w, (v1 - v0) * r.h};
        if (!texture) {
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        SDL_Rect src{static_cast<int>(std::lround(u0 * region->w)), static_cast<int>(std::lround(v0 * region->h)), 0, 0};
        src.w = static_cast<int>(std::lround(u1 * region->w)) - src.x;
        src.h = static_cast<int>(std::lround(v1 * region->h)) - src.y;
        if (src.w <= 0 || src.h <= 0) return;
        src.x += region->x;
        src.y += region->y;
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    };

    if (amount >= 1.0f || command.fill == FillMethod::Simple) {
        copy(0, 0, 1, 1);
        return;
    }
    switch (command.fill) {
    case FillMethod::Horizontal: copy(0, 0, amount, 1); return;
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
        float s = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
        u = 0.5f + 0.5f * dx * s;
        v = 0.5f + 0.5f * dy * s;
    };
    std::vector<float> stops{0.0f};
    for (float corner : {0.125f, 0.375f, 0.625f, 0.875f}) {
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
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void SdlBackend::DrawPlaceholder(const PixelRect& r) {
    SDL_SetRenderDrawColor(renderer_, 255, 0, 255, 255);
    SDL_FRect box{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer_, &box);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderDrawRectF(renderer_, &box);
    SDL_RenderDrawLineF(renderer_, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1);
    SDL_RenderDrawLineF(renderer_, r.x + r.w - 1, r.y, r.x, r.y + r.h - 1);
}

const std::optional<std::string>& SdlBackend::SvgSource(std::string_view name) {
    auto it = svgSources_.find(name);
    if (it != svgSources_.end()) return it->second;
    std::optional<std::string> text;
    const std::string path = options_.assetDir + "/" + std::string(name) + ".svg";
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    return svgSources_.emplace(std::string(name), std::move(text)).first->second;
}

const TextureAtlas::Region* SdlBackend::Picture(std::string_view name, int w, int h) {
    std::string& key = keyScratch_;
    key.assign(name);
    key += '\0';
    AppendKeyInt(key, w);
    AppendKeyInt(key, h);
    auto it = pictures_.find(key);
    if (it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.region.texture ? &it->second.region : nullptr;
    }

    PictureEntry entry;
    entry.lastUsed = frame_;
    const std::string path = options_.assetDir + "/" + std::string(name) + ".svg";
    const auto& source = SvgSource(name);
    std::string problem;
    if (!source) {
        problem = "Picture not found: " + path;
    } else {
        std::string sized = SizedSvg(*source, w, h);
        SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
        SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
        ++rasterised_;
        if (!surface) {
            problem = "Picture could not be read: " + path + ": " + IMG_GetError();
        } else {
            if (!atlas_->Add(surface, entry.region)) {
                problem = "Picture could not be uploaded: " + path + ": " + SDL_GetError();
            }
            SDL_FreeSurface(surface);
        }
    }
    if (!problem.empty() && reportedMissing_.insert(std::string(name)).second) {
        engine::Log::Warning(problem);
    }
    auto& stored = pictures_.emplace(key, entry).first->second;
    return stored.region.texture ? &stored.region : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Text

TTF_Font* SdlBackend::Font(int pixelSize) {
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font) return nullptr;
    fonts_.emplace(pixelSize, FontEntry{font, frame_});
    return font;
}

SdlBackend::TextEntry& SdlBackend::Text(const engine::DrawCommand& command, float alpha) {
    const int pixelSize = std::clamp(static_cast<int>(std::lround(command.fontSize)), 1, 512);
    const int wrapWidth = command.rect.w > 0 ? static_cast<int>(std::floor(command.rect.w)) : 0;
    std::string& key = keyScratch_;
    key.clear();
    AppendKeyInt(key, pixelSize);
    AppendKeyInt(key, wrapWidth);
    AppendKeyInt(key, static_cast<int>(command.hAlign));
    // Alpha is keyed relative to the most opaque run and applied when drawing, so a label that
    // fades in or out keeps its one texture.
    for (const TextRun& run : *command.runs) {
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
        it->second.lastUsed = frame_;
        return it->second;
    }
    std::string stored = key;   // RenderText reuses the scratch buffer
    TextEntry entry;
    entry.lastUsed = frame_;
    if (SDL_Surface* surface = RenderText(command, pixelSize, wrapWidth, alpha)) {
        atlas_->Add(surface, entry.region);
        SDL_FreeSurface(surface);
    }
    ++textsRendered_;
    return texts_.emplace(std::move(stored), entry).first->second;
}

// Greedy word wrap over coloured runs. A word may span runs ("$12" + "k"); it breaks only at
// spaces and "\n". A word wider than the line gets a line of its own.
std::vector<SdlBackend::Line> SdlBackend::LayOut(TTF_Font* font, const std::vector<TextRun>& runs,
                                                 int wrapWidth, float alpha) {
    auto measure = [font](const std::string& s) {
        int w = 0, h = 0;
        if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return w;
    };
    std::vector<Line> lines(1);
    int lineWidth = 0;
    std::vector<Piece> word;
    std::string spaces;
    bool lineHasWord = false;

    auto flushWord = [&]() {
        if (word.empty()) return;
        int wordWidth = 0;
        for (const Piece& p : word) wordWidth += measure(p.text);
        const int spaceWidth = measure(spaces);
        if (wrapWidth > 0 && lineHasWord && lineWidth + spaceWidth + wordWidth > wrapWidth) {
            lines.emplace_back();
            lineWidth = 0;
            spaces.clear();
        }
        Line& line = lines.back();
        if (!spaces.empty()) {
            line.pieces.push_back(Piece{spaces, word.front().color});
            lineWidth += measure(spaces);
        }
        for (Piece& p : word) line.pieces.push_back(std::move(p));
        lineWidth += wordWidth;
        lineHasWord = true;
        word.clear();
        spaces.clear();
    };

    for (const TextRun& run : runs) {
        SDL_Color color = ToSdl(run.color);
        color.a = ToByte(run.color.a / alpha);
        for (char c : run.text) {
            if (c == '\n') {
                flushWord();
                lines.emplace_back();
                lineWidth = 0;
                lineHasWord = false;
                spaces.clear();
            } else if (c == ' ' || c == '\t') {
                flushWord();
                spaces += ' ';
            } else {
                if (word.empty() || std::memcmp(&word.back().color, &color, sizeof color) != 0) {
                    word.push_back(Piece{std::string(), color});
                }
                word.back().text += c;
            }
        }
    }
    flushWord();

    // Neighbouring pieces of one colour are drawn in one go (kerning across them, fewer blits).
    for (Line& line : lines) {
        std::vector<Piece> merged;
        for (Piece& p : line.pieces) {
            if (!merged.empty() && std::memcmp(&merged.back().color, &p.color, sizeof p.color) == 0) {
                merged.back().text += p.text;
            } else {
                merged.push_back(std::move(p));
            }
        }
        line.pieces = std::move(merged);
    }
    return lines;
}

SDL_Surface* SdlBackend::RenderText(const engine::DrawCommand& command, int pixelSize, int wrapWidth,
                                    float alpha) {
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    std::vector<Line> lines = LayOut(font, *command.runs, wrapWidth, alpha);

    struct Rendered {
        SDL_Surface* surface;
        int x;
    };
    std::vector<std::vector<Rendered>> rendered(lines.size());
    std::vector<int> lineWidths(lines.size(), 0);
    bool visible = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int x = 0;
        for (const Piece& piece : lines[i].pieces) {
            SDL_Color opaque = piece.color;
            opaque.a = 255;
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, piece.text.c_str(), opaque);
            if (!s) continue;
            if (piece.color.a < 255) {
                // Translucent runs: scale the glyph coverage ourselves.
                SDL_LockSurface(s);
                for (int y = 0; y < s->h; ++y) {
                    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
                    for (int px = 0; px < s->w; ++px) {
                        Uint32 a = (row[px] >> 24) * piece.color.a / 255;
                        row[px] = (row[px] & 0x00FFFFFFu) | (a << 24);
                    }
                }
                SDL_UnlockSurface(s);
            }
            rendered[i].push_back(Rendered{s, x});
            x += s->w;
            visible = visible || piece.text.find_first_not_of(' ') != std::string::npos;
        }
        lineWidths[i] = x;
    }

    const int lineSkip = TTF_FontLineSkip(font);
    const int fontHeight = TTF_FontHeight(font);
    int maxWidth = *std::max_element(lineWidths.begin(), lineWidths.end());
    const int width = std::min(maxWidth, kMaxTextureSide);
    const int height = std::min(static_cast<int>(lines.size() - 1) * lineSkip + fontHeight, kMaxTextureSide);

    SDL_Surface* target = nullptr;
    if (visible && width > 0 && height > 0) {
        target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (target) {
            SDL_FillRect(target, nullptr, 0);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                int offset = 0;
                if (command.hAlign == engine::HAlign::Center) offset = (maxWidth - lineWidths[i]) / 2;
                if (command.hAlign == engine::HAlign::Right) offset = maxWidth - lineWidths[i];
                for (const Rendered& piece : rendered[i]) {
                    // Copy, not blend: blending onto transparent pixels would darken glyph edges.
                    SDL_SetSurfaceBlendMode(piece.surface, SDL_BLENDMODE_NONE);
                    SDL_Rect dst{offset + piece.x, static_cast<int>(i) * lineSkip, piece.surface->w,
                                 piece.surface->h};
                    SDL_BlitSurface(piece.surface, nullptr, target, &dst);
                }
            }
        }
    }
    for (auto& line : rendered) {
        for (Rendered& piece : line) SDL_FreeSurface(piece.surface);
    }
    return target;
}

// ---------------------------------------------------------------------------------------------
// Caches and screenshots

void SdlBackend::Evict() {
    const std::uint64_t limit = frame_ > kEvictAfterFrames ? frame_ - kEvictAfterFrames : 0;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (it->second.lastUsed < limit) {
            atlas_->Remove(it->second.region);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed < limit) {
            atlas_->Remove(it->second.region);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->second.lastUsed < limit) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

// The command list's strings die with the frame, so keep owned copies to draw it again for a
// screenshot: after SDL_RenderPresent the back buffer's content is undefined.
void SdlBackend::StoreFrame(const DrawList& list) {
    lastList_.clearColor = list.clearColor;
    lastList_.canvas = list.canvas;
    if (lastCommands_.size() < list.commands.size()) lastCommands_.resize(list.commands.size());
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        StoredCommand& stored = lastCommands_[i];
        stored.command = list.commands[i];
        stored.picture.assign(list.commands[i].picture);
        stored.hasRuns = list.commands[i].runs != nullptr;
        if (stored.hasRuns) stored.runs = *list.commands[i].runs;
        const engine::StreamingTexture* texture = list.commands[i].texture;
        stored.texture = texture ? texture->shared_from_this() : nullptr;
    }
    // Slots past this frame's commands must not keep older textures alive.
    for (std::size_t i = list.commands.size(); i < lastCount_; ++i) lastCommands_[i].texture.reset();
    lastCount_ = list.commands.size();
}

bool SdlBackend::SaveScreenshot(const std::string& path, std::string& error) {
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
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0;
    if (!ok) {
        error = std::string("reading the frame failed: ") + SDL_GetError();
    } else if (IMG_SavePNG(surface, path.c_str()) != 0) {
        ok = false;
        error = "writing " + path + " failed: " + IMG_GetError();
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace platform
