#include "platform/SdlBackend.h"

namespace platform {

SdlBackend::SdlBackend(const Options& options)
    : text_(options.fontPath),
      window_(options.title, options.width, options.height, options.x, options.y),
      renderer_(window_.Handle(), SdlRenderer::Options{options.assetDir, options.vsync, options.renderDriver}, text_) {}

}  // namespace platform
