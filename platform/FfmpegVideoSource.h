#pragma once
#include <string>
#include <vector>

#include "engine/video/VideoSource.h"
#include "platform/ffmpeg/VideoModuleAbi.h"

namespace platform {

// The desktop's video files, opened with FFmpeg inside the video module, which is loaded on the
// first Open (see VideoModule.cpp for why). The module is looked for in the given folders in order.
class FfmpegVideoSource : public engine::VideoSource {
public:
    // Beside the running program, then in ../lib/crema-works from it (an installed game), then
    // the build's own folder.
    static std::vector<std::string> DefaultModuleFolders();

    explicit FfmpegVideoSource(std::vector<std::string> moduleFolders = DefaultModuleFolders());
    std::unique_ptr<engine::VideoDecoder> Open(const std::string& path, std::string& error) override;

private:
    bool Load(std::string& error);

    std::vector<std::string> folders_;
    CremaOpenVideoFn open_ = nullptr;
    bool tried_ = false;
    std::string loadError_;
};

}  // namespace platform
