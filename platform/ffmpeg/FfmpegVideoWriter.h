#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace platform {

// Encodes RGBA frames into an MP4 file (MPEG-4 part 2, FFmpeg's own encoder, so nothing beyond
// libavcodec is needed), or a WebM file (VP8, through libvpx) when the path ends in .webm, for
// the browser build: our promotional clip and the test videos are made with it.
class FfmpegVideoWriter {
public:
    // Null with error set when the file cannot be written. Sides must be even.
    static std::unique_ptr<FfmpegVideoWriter> Create(const std::string& path, int width, int height, int fps,
                                                     std::string& error);
    ~FfmpegVideoWriter();
    FfmpegVideoWriter(const FfmpegVideoWriter&) = delete;
    FfmpegVideoWriter& operator=(const FfmpegVideoWriter&) = delete;

    // One frame: width * height * 4 bytes, rows top to bottom.
    bool Write(std::span<const std::uint8_t> rgba);
    // Flushes the encoder and writes the file's index; the file plays only after this.
    bool Finish();

private:
    FfmpegVideoWriter() = default;
    bool Drain();

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVStream* stream_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int64_t next_ = 0;
    bool headerWritten_ = false;
    bool finished_ = false;
};

}  // namespace platform
