#pragma once
#include <cstdint>
#include <span>

namespace engine {

// One open video file, decoded frame by frame into RGBA pixels. A back end implements it
// (FFmpeg on the desktop); VideoSource opens one.
class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Frames per second of the video, always above zero.
    virtual double FrameRate() const = 0;
    // Decodes the next frame into rgba (Width() * Height() * 4 bytes, rows top to bottom). False
    // at the end of the stream, or when the rest of the file does not decode.
    virtual bool NextFrame(std::span<std::uint8_t> rgba) = 0;
    // Back to the first frame; false when the file cannot be read again.
    virtual bool Rewind() = 0;
};

}  // namespace engine
