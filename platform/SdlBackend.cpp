/*
 * Sets up font, window and renderer in member order, slipping the caller's window callback in
 * between the last two.
 */
#include "platform/SdlBackend.h"

namespace platform {

SdlBackend::SdlBackend(const Options& options)
    : text_(options.fontPath, options.fontElsewhere ? TextLayout::Opening::OnFirstUse : TextLayout::Opening::Now),
      window_(options.title, options.width, options.height, options.x, options.y, options.sizeFixed),
      renderer_(WindowMade(options), SdlRenderer::Options{options.assetDir, options.vsync, options.renderDriver}, text_) {}

// Runs as an argument of renderer_'s initialiser, so it may use text_ and window_ but not
// renderer_.
SDL_Window* SdlBackend::WindowMade(const Options& options) const {
    if (options.onWindow) options.onWindow(window_.Width(), window_.Height());
    return window_.Handle();
}

}  // namespace platform
