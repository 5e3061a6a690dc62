#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/video/VideoDecoder.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace platform {

// A local video file decoded by FFmpeg (libavformat, libavcodec), one frame at a time on the
// caller's thread. Yuv420 output takes the decoder's planes as they are (the renderer converts
// them while drawing); other formats, other sizes and RGBA output go through libswscale.
class FfmpegVideoDecoder : public engine::VideoDecoder {
public:
    using Format = engine::StreamingTexture::Format;

    // Sides and frames past these are refused, judged on the container's header before a frame is
    // decoded where it tells: a damaged or hostile header must not make us allocate gigabytes.
    static constexpr int kMaxSide = 4096;
    static constexpr std::int64_t kMaxPixels = std::int64_t{4096} * 2304;

    // Null with error set when the file is missing or holds no video stream that decodes. Only
    // H.264, HEVC, VP8, VP9, AV1, MPEG-4 Part 2 and Theora streams are played.
    static std::unique_ptr<FfmpegVideoDecoder> Open(const std::string& path, std::string& error,
                                                    Format output = Format::Yuv420);
    ~FfmpegVideoDecoder() override;
    FfmpegVideoDecoder(const FfmpegVideoDecoder&) = delete;
    FfmpegVideoDecoder& operator=(const FfmpegVideoDecoder&) = delete;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    double FrameRate() const override { return frameRate_; }
    Format PixelFormat() const override { return output_; }
    bool NextFrame(std::span<std::uint8_t> pixels) override;
    bool Rewind() override;

private:
    FfmpegVideoDecoder() = default;
    void SendOnePacket();
    bool Receive(std::span<std::uint8_t> pixels);
    bool Convert(std::span<std::uint8_t> pixels);
    bool CopyPlanes(std::span<std::uint8_t> pixels) const;

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    Format output_ = Format::Yuv420;
    engine::StreamingTexture::Planes planes_{};
    std::size_t bytes_ = 0;   // what NextFrame writes
    int stream_ = -1;
    int width_ = 0;
    int height_ = 0;
    double frameRate_ = 25;
    bool draining_ = false;   // the file is read to its end; the decoder gives what it holds
    std::vector<std::uint8_t> firstFrame_;   // the loop's first picture, as NextFrame wrote it
    bool replayFirst_ = false;               // the next NextFrame gives firstFrame_
    int skipFrames_ = 0;                     // decoded frames already shown from firstFrame_
    int framesThisLoop_ = 0;
};

}  // namespace platform
