#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/video/VideoDecoder.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace platform {

// A local video file decoded by FFmpeg (libavformat, libavcodec) and converted to RGBA by
// libswscale, one frame at a time on the caller's thread.
class FfmpegVideoDecoder : public engine::VideoDecoder {
public:
    // Sides past this are refused: a damaged header must not make us allocate gigabytes.
    static constexpr int kMaxSide = 4096;

    // Null with error set when the file is missing or holds no video stream that decodes.
    static std::unique_ptr<FfmpegVideoDecoder> Open(const std::string& path, std::string& error);
    ~FfmpegVideoDecoder() override;
    FfmpegVideoDecoder(const FfmpegVideoDecoder&) = delete;
    FfmpegVideoDecoder& operator=(const FfmpegVideoDecoder&) = delete;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    double FrameRate() const override { return frameRate_; }
    bool NextFrame(std::span<std::uint8_t> rgba) override;
    bool Rewind() override;

private:
    FfmpegVideoDecoder() = default;
    bool Receive(std::span<std::uint8_t> rgba);
    bool Convert(std::span<std::uint8_t> rgba);

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    int stream_ = -1;
    int width_ = 0;
    int height_ = 0;
    double frameRate_ = 25;
    bool draining_ = false;   // the file is read to its end; the decoder gives what it holds
};

}  // namespace platform
