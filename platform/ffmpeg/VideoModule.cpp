// The FFmpeg decoder as a module that the game loads when it first plays a video: FFmpeg and the
// many libraries it pulls in cost a start about 18 MiB and 50 ms, so a run without video never
// maps them.
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/ffmpeg/FfmpegVideoDecoder.h"
#include "platform/ffmpeg/VideoModuleAbi.h"

extern "C" __attribute__((visibility("default"))) engine::VideoDecoder* CremaOpenVideo(const char* path, char* error,
                                                                                        std::size_t errorSize) {
    std::string reason;
    std::unique_ptr<platform::FfmpegVideoDecoder> decoder = platform::FfmpegVideoDecoder::Open(path, reason, engine::StreamingTexture::Format::Yuv420);
    if (!decoder && errorSize > 0) {
        std::strncpy(error, reason.c_str(), errorSize - 1);
        error[errorSize - 1] = '\0';
    }
    return decoder.release();
}
