#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/StreamingTexture.h"
#include "platform/PictureCache.h"
#include "platform/StreamingTextureCache.h"
#include "platform/TextCache.h"
#include "platform/TextureAtlas.h"

struct SDL_Window;
struct SDL_Renderer;

namespace platform {

// Turns a DrawList into SDL render calls on a window: clipped, culled, tinted and filled pictures
// from the picture cache, labels from the text cache, all sharing one atlas; streaming textures
// from a cache of their own.
class SdlRenderer final : public engine::Renderer {
public:
    struct Options {
        std::string assetDir = ".";        // pictures are <assetDir>/<name>.svg
        bool vsync = true;
        std::string renderDriver;          // "" lets SDL choose (SDL_RENDER_DRIVER is honoured)
    };

    // Cache figures, for tests and the frame-time report.
    struct Stats {
        std::size_t pictures = 0;         // cached rasters (a picture's top size and its halvings)
        std::size_t texts = 0;            // cached text textures
        std::size_t fonts = 0;            // open font sizes
        std::uint64_t rasterised = 0;     // SVG rasterisations since start
        std::uint64_t textsRendered = 0;  // text textures built since start
        std::size_t atlasPages = 0;       // shared textures holding the small images
        std::size_t ownTextures = 0;      // images too big for (or not fitting in) the atlas
        std::size_t ownTextureBytes = 0;  // their pixels
        std::size_t streamingTextures = 0;        // SDL textures of engine streaming textures
        std::uint64_t streamingUploads = 0;       // their pixel copies since start
    };

    // Frames an unused cache entry survives.
    static constexpr std::uint64_t kEvictAfterFrames = 300;

    // Throws std::runtime_error when the renderer cannot be created.
    SdlRenderer(SDL_Window* window, const Options& options, TextLayout& text);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Present(const engine::DrawList& list) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;

    int Width() const;    // output size in pixels
    int Height() const;
    std::string DriverName() const;
    // Reads one pixel back, which waits until the renderer has finished every queued draw: GL
    // rasterisers defer work past the present, so frame timing calls this.
    void WaitForRenderer();
    // Brings a streaming texture's copy up to date now rather than at the next Present, so a
    // measurement can time the upload apart from drawing. False when SDL cannot make or update it.
    bool UploadStreamingTexture(const engine::StreamingTexture& texture);
    Stats CacheStats() const;

    // The pictures a frame of the list shows on an output of this size, at the size each is
    // drawn at (rounded), in command order: what is off screen or clipped away is left out.
    // PictureCache::RastersFor gives the sizes an empty cache rasterises them at.
    static void ShownPictures(const engine::DrawList& list, int width, int height,
                              std::vector<SvgRasteriser::Request>& out);
    // Pictures rasterised ahead, for the next frame to upload instead of rasterising them.
    void AdoptPictures(std::vector<PicturePrefetch::Picture> pictures) { pictures_.Adopt(std::move(pictures)); }
    // The Text commands of the list whose rect shows on an output of this size, in command order.
    static void ShownTexts(const engine::DrawList& list, int width, int height,
                           std::vector<const engine::DrawCommand*>& out);
    // Labels rendered ahead, for the next frame to upload instead of rendering them.
    void AdoptTexts(std::vector<TextCache::Ahead> labels) { texts_.Adopt(std::move(labels)); }
    // Forgets every label rendered so far (the font they were drawn with is being replaced).
    void DropTexts() { texts_.Evict(std::numeric_limits<std::uint64_t>::max()); }

private:
    // A command after its cache look-up: the frame is drawn only once every image is uploaded,
    // so no upload lands between draws of the same texture.
    struct Prepared {
        const engine::DrawCommand* command = nullptr;
        engine::PixelRect bounds;
        const TextureAtlas::Region* region = nullptr;   // Picture / Text / Texture
        engine::PixelRect placed;                       // Text: where its texture goes
        std::uint8_t alpha = 255;                       // Text: its most opaque run
    };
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
    void DrawFilled(const TextureAtlas::Region* region, const engine::DrawCommand& command, const engine::PixelRect& r);
    static engine::PixelRect PicturePlace(const engine::PixelRect& rect, const TextureAtlas::Region& region);
    void DrawPlaceholder(const engine::PixelRect& rect);
    void ApplyClip(const engine::PixelRect& clip, bool whole);
    void StoreFrame(const engine::DrawList& list);
    void Evict();

    // First member, so it is destroyed after the textures that belong to it.
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer_;
    TextureAtlas atlas_;
    PictureCache pictures_;
    TextCache texts_;
    StreamingTextureCache streams_;
    TextLayout& text_;
    std::vector<Prepared> prepared_;
    std::vector<SvgRasteriser::Request> wanted_;
    std::uint64_t frame_ = 0;

    // The clip rectangle currently set on the renderer.
    bool clipSet_ = false;
    int clipX_ = 0, clipY_ = 0, clipW_ = 0, clipH_ = 0;

    bool presented_ = false;
    engine::DrawList lastList_;
    std::vector<StoredCommand> lastCommands_;
    std::size_t lastCount_ = 0;
};

}  // namespace platform
