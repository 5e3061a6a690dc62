#pragma once
#include <cstdint>
#include <span>

#include "engine/render/StreamingTexture.h"

namespace engine {

// One open video file, decoded frame by frame into the pixels of a streaming texture. A back end
// implements it (FFmpeg on the desktop); VideoSource opens one.
class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Frames per second of the video, always above zero.
    virtual double FrameRate() const = 0;
    // The layout NextFrame writes: a texture made with this format takes the frames as they are.
    virtual StreamingTexture::Format PixelFormat() const { return StreamingTexture::Format::Rgba; }
    // Decodes the next frame into pixels laid out as StreamingTexture::PlanesFor(Width(),
    // Height(), PixelFormat()) says (for Rgba, Width() * Height() * 4 bytes, rows top to
    // bottom). False at the end of the stream, when the rest of the file does not decode, or when
    // pixels is too small.
    virtual bool NextFrame(std::span<std::uint8_t> pixels) = 0;
    // Back to the first frame; false when the file cannot be read again.
    virtual bool Rewind() = 0;
};

}  // namespace engine
