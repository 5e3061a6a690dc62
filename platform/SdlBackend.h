#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Backend.h"
#include "platform/SdlRenderer.h"
#include "platform/SdlWindow.h"
#include "platform/TextLayout.h"

namespace platform {

// The desktop back end: the SDL window and its events, and the renderer drawing into it, with
// SVG art rasterised at the size it is drawn and text through SDL2_ttf.
class SdlBackend final : public engine::Backend {
public:
    struct Options {
        std::string assetDir = ".";        // pictures are <assetDir>/<name>.svg
        int width = 540;
        int height = 960;
        bool vsync = true;
        std::string renderDriver;          // "" lets SDL choose (SDL_RENDER_DRIVER is honoured)
        std::string fontPath;              // "" finds DejaVu Sans on the system
        // The font file is only looked for here, and AdoptFont hands over the font opened on
        // another thread (else it opens when first drawn with): SDL2_ttf loads off this thread.
        bool fontElsewhere = false;
        std::string title = "Crema Works";
        std::optional<int> x, y;           // window place on the desktop; unset: centred
        bool sizeFixed = false;            // the size was asked for: kept even where it does not fit
        // Called once the window exists, with its size in pixels, before its renderer is made
        // (the slow part): work that waits for the window's size can start beside that.
        std::function<void(int width, int height)> onWindow;
    };
    using Placement = SdlWindow::Placement;
    using Stats = SdlRenderer::Stats;
    static constexpr std::uint64_t kEvictAfterFrames = SdlRenderer::kEvictAfterFrames;

    // Throws std::runtime_error when SDL, the window, the renderer or the font cannot be set up;
    // the font is checked first, so a bad one fails before a window opens (with fontElsewhere,
    // only a missing one).
    explicit SdlBackend(const Options& options);

    void PollEvents(std::vector<engine::InputEvent>& out) override { window_.PollEvents(out); }
    int Width() const override { return renderer_.Width(); }
    int Height() const override { return renderer_.Height(); }
    void Present(const engine::DrawList& list) override { renderer_.Present(list); }
    bool SaveScreenshot(const std::string& path, std::string& error) override {
        return renderer_.SaveScreenshot(path, error);
    }
    bool HasWindow() const override { return true; }
    void ToggleFullscreen() override { window_.ToggleFullscreen(); }
    bool Fullscreen() const override { return window_.Fullscreen(); }
    // The window's place and size out of full screen (what a next start should open with).
    Placement WindowPlacement() const { return window_.WindowPlacement(); }

    std::string RenderDriverName() const { return renderer_.DriverName(); }
    void WaitForRenderer() { renderer_.WaitForRenderer(); }
    bool UploadStreamingTexture(const engine::StreamingTexture& texture) {
        return renderer_.UploadStreamingTexture(texture);
    }
    const std::string& FontPath() const { return text_.FontPath(); }
    // With fontElsewhere: the window's font, opened (from FontPath()) on another thread. Labels
    // drawn before it are drawn again with it.
    void AdoptFont(TextLayout&& opened) {
        renderer_.DropTexts();
        text_ = std::move(opened);
    }
    Stats CacheStats() const { return renderer_.CacheStats(); }

    static std::string FindSystemFont() { return TextLayout::FindSystemFont(); }

    // See SdlRenderer: what a list shows, and pictures rasterised ahead for the next frame.
    static void ShownPictures(const engine::DrawList& list, int width, int height,
                              std::vector<SvgRasteriser::Request>& out) {
        SdlRenderer::ShownPictures(list, width, height, out);
    }
    void AdoptPictures(std::vector<PicturePrefetch::Picture> pictures) { renderer_.AdoptPictures(std::move(pictures)); }
    static void ShownTexts(const engine::DrawList& list, int width, int height,
                           std::vector<const engine::DrawCommand*>& out) {
        SdlRenderer::ShownTexts(list, width, height, out);
    }
    void AdoptTexts(std::vector<TextCache::Ahead> labels) { renderer_.AdoptTexts(std::move(labels)); }

private:
    SDL_Window* WindowMade(const Options& options) const;

    // In this order: the font before the window, the renderer (and its textures) gone first.
    TextLayout text_;
    SdlWindow window_;
    SdlRenderer renderer_;
};

}  // namespace platform
