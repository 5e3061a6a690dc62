#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Backend.h"
#include "engine/render/StreamingTexture.h"
#include "platform/StreamingTextureCache.h"
#include "platform/TextureAtlas.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace platform {

// The desktop back end: one resizable SDL2 window, an SDL renderer, SVG art rasterised at the
// size it is drawn, text through SDL2_ttf. Everything rasterised is cached and reused while it
// keeps being drawn; entries not drawn for a while are dropped so resizing does not pile up memory.
class SdlBackend final : public engine::Backend {
public:
    struct Options {
        std::string assetDir = ".";        // pictures are <assetDir>/<name>.svg
        int width = 540;
        int height = 960;
        bool vsync = true;
        std::string renderDriver;          // "" lets SDL choose (SDL_RENDER_DRIVER is honoured)
        std::string fontPath;              // "" finds DejaVu Sans on the system
        std::string title = "Crema Works";
        std::optional<int> x, y;           // window place on the desktop; unset: centred
    };

    // Where the window stands on the desktop and its size, in the window system's units.
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Throws std::runtime_error when SDL, the window, the renderer or the font cannot be set up.
    explicit SdlBackend(Options options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PollEvents(std::vector<engine::InputEvent>& out) override;
    int Width() const override;
    int Height() const override;
    void Present(const engine::DrawList& list) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    bool HasWindow() const override { return true; }
    void ToggleFullscreen() override;
    bool Fullscreen() const override { return fullscreen_; }
    // The window's place and size out of full screen (what a next start should open with).
    Placement WindowPlacement() const;

    std::string RenderDriverName() const;
    // Reads one pixel back, which waits until the renderer has finished every queued draw: GL
    // rasterisers defer work past the present, so frame timing calls this.
    void WaitForRenderer();
    const std::string& FontPath() const { return fontPath_; }

    // Cache figures, for tests and the frame-time report.
    struct Stats {
        std::size_t pictures = 0;         // cached rasterisations (name, width, height)
        std::size_t texts = 0;            // cached text textures
        std::size_t fonts = 0;            // open font sizes
        std::uint64_t rasterised = 0;     // SVG rasterisations since start
        std::uint64_t textsRendered = 0;  // text textures built since start
        std::size_t atlasPages = 0;       // shared textures holding the small images
        std::size_t ownTextures = 0;      // images too big for (or not fitting in) the atlas
        std::size_t streamingTextures = 0;        // SDL textures of engine streaming textures
        std::uint64_t streamingUploads = 0;       // their pixel copies since start
    };
    Stats CacheStats() const;

    // Frames an unused cache entry survives.
    static constexpr std::uint64_t kEvictAfterFrames = 300;

    // The first system font found among the DejaVu Sans faces, or "" if none is installed.
    static std::string FindSystemFont();

private:
    struct PictureEntry {
        TextureAtlas::Region region;      // no texture: the picture is missing or broken
        std::uint64_t lastUsed = 0;
    };
    struct TextEntry {
        TextureAtlas::Region region;      // no texture: nothing visible (empty text)
        std::uint64_t lastUsed = 0;
    };
    struct FontEntry {
        TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };
    // A command after its cache look-up: the frame is drawn only once every image is uploaded,
    // so no upload lands between draws of the same texture.
    struct Prepared {
        const engine::DrawCommand* command = nullptr;
        engine::PixelRect bounds;
        const TextureAtlas::Region* region = nullptr;   // Picture / Text / Texture
        engine::PixelRect placed;                       // Text: where its texture goes
        std::uint8_t alpha = 255;                       // Text: its most opaque run
    };
    struct Piece;
    struct Line;
    // A copy of a presented command that owns its strings, so the frame can be drawn again.
    struct StoredCommand {
        engine::DrawCommand command;
        std::string picture;
        std::vector<engine::TextRun> runs;
        bool hasRuns = false;
        std::shared_ptr<const engine::StreamingTexture> texture;   // kept alive for the redraw
    };

    // upload: bring streaming textures up to date (not when drawing a shown frame again).
    void DrawFrame(const engine::DrawList& list, bool upload);
    bool Prepare(const engine::DrawCommand& command, const engine::PixelRect& bounds, bool upload, Prepared& out);
    void DrawOne(const Prepared& item);
    void DrawFilled(const TextureAtlas::Region* region, const engine::DrawCommand& command);
    void DrawPlaceholder(const engine::PixelRect& rect);
    void ApplyClip(const engine::PixelRect& clip, bool whole);
    const TextureAtlas::Region* Picture(std::string_view name, int w, int h);
    const std::optional<std::string>& SvgSource(std::string_view name);
    TextEntry& Text(const engine::DrawCommand& command, float alpha);
    SDL_Surface* RenderText(const engine::DrawCommand& command, int pixelSize, int wrapWidth, float alpha);
    std::vector<Line> LayOut(TTF_Font* font, const std::vector<engine::TextRun>& runs, int wrapWidth,
                             float alpha);
    TTF_Font* Font(int pixelSize);
    void StoreFrame(const engine::DrawList& list);
    void Evict();

    Options options_;
    std::string fontPath_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool ttfStarted_ = false;
    bool videoStarted_ = false;
    std::unique_ptr<TextureAtlas> atlas_;
    std::unique_ptr<StreamingTextureCache> streams_;
    std::vector<Prepared> prepared_;

    std::uint64_t frame_ = 0;
    std::uint64_t rasterised_ = 0;
    std::uint64_t textsRendered_ = 0;
    std::map<std::string, std::optional<std::string>, std::less<>> svgSources_;
    std::set<std::string, std::less<>> reportedMissing_;
    std::unordered_map<std::string, PictureEntry> pictures_;
    std::unordered_map<std::string, TextEntry> texts_;
    std::unordered_map<int, FontEntry> fonts_;
    std::string keyScratch_;

    // The clip rectangle currently set on the renderer.
    bool clipSet_ = false;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;

    bool presented_ = false;
    engine::DrawList lastList_;
    std::vector<StoredCommand> lastCommands_;
    std::size_t lastCount_ = 0;

    // Pointer state: the finger that acts as the pointer, and pause pairing.
    std::optional<std::int64_t> finger_;
    bool paused_ = false;
    bool fullscreen_ = false;
    Placement windowed_;   // the placement before full screen

};

}  // namespace platform
