#pragma once
#include <string>
#include <vector>

#include "engine/video/VideoSource.h"
#include "platform/ModuleLoader.h"

namespace platform {

// The desktop's video files, opened with FFmpeg inside the video module, which is loaded on the
// first Open (see VideoModule.cpp for why).
class FfmpegVideoSource : public engine::VideoSource {
public:
    explicit FfmpegVideoSource(std::vector<std::string> moduleFolders = ModuleLoader::DefaultFolders());
    std::unique_ptr<engine::VideoDecoder> Open(const std::string& path, std::string& error) override;

private:
    ModuleLoader module_;
};

}  // namespace platform
