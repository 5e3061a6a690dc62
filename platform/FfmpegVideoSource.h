#pragma once
#include "engine/video/VideoSource.h"

namespace platform {

// The desktop's video files, opened with FFmpeg.
class FfmpegVideoSource : public engine::VideoSource {
public:
    std::unique_ptr<engine::VideoDecoder> Open(const std::string& path, std::string& error) override;
};

}  // namespace platform
