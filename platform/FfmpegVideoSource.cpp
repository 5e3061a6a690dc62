/*
 * Opens a video through the one function the video module exports, which the loader looks up on
 * the first Open. If the module or the file cannot be opened, Open returns null and sets error.
 */
#include "platform/FfmpegVideoSource.h"

#include "platform/ffmpeg/VideoModuleAbi.h"

namespace platform {

FfmpegVideoSource::FfmpegVideoSource(std::vector<std::string> moduleFolders)
    : module_("video module", kCremaVideoModuleName, kCremaOpenVideoSymbol, std::move(moduleFolders)) {}

std::unique_ptr<engine::VideoDecoder> FfmpegVideoSource::Open(const std::string& path, std::string& error) {
    const auto open = reinterpret_cast<CremaOpenVideoFn>(module_.Entry());
    if (!open) {
        error = module_.Error();
        return nullptr;
    }
    // Zeroed, so it reads as an empty string if the module writes no reason.
    char reason[256] = {};
    std::unique_ptr<engine::VideoDecoder> decoder(open(path.c_str(), reason, sizeof reason));
    if (!decoder) error = reason;
    return decoder;
}

}  // namespace platform
