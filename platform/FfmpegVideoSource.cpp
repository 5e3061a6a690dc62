#include "platform/FfmpegVideoSource.h"

#include "platform/FfmpegVideoDecoder.h"

namespace platform {

std::unique_ptr<engine::VideoDecoder> FfmpegVideoSource::Open(const std::string& path, std::string& error) {
    return FfmpegVideoDecoder::Open(path, error);
}

}  // namespace platform
