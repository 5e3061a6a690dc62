/*
 * Holds one picture's bytes and counts its rewrites in version_, so that a reader can tell a
 * changed picture from an unchanged one. Create checks the size before the constructor lays out
 * the planes and allocates the buffer. Writers then either fill the buffer in place or have
 * CopyFrom do it row by row.
 */
#include "engine/render/StreamingTexture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

std::shared_ptr<StreamingTexture> StreamingTexture::Create(int width, int height, Format format) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        throw std::invalid_argument("streaming texture size out of range: " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    return std::shared_ptr<StreamingTexture>(new StreamingTexture(width, height, format));
}

StreamingTexture::StreamingTexture(int width, int height, Format format)
    : width_(width), height_(height), format_(format), planes_(PlanesFor(width, height, format)),
      pixels_(BytesFor(width, height, format), 0) {
    // Zero chroma is green: black in YUV is luma 16 with chroma at the middle.
    if (format_ == Format::Yuv420) {
        std::fill(pixels_.begin(), pixels_.begin() + static_cast<std::ptrdiff_t>(planes_[1].offset), std::uint8_t{16});
        std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(planes_[1].offset), pixels_.end(), std::uint8_t{128});
    }
}

std::span<std::uint8_t> StreamingTexture::MutablePixels() {
    // The version moves when the span is handed out, not when bytes change, so each new frame
    // needs its own call.
    ++version_;
    return pixels_;
}

void StreamingTexture::CopyFrom(std::span<const std::uint8_t> source, std::size_t sourcePitch) {
    if (format_ != Format::Rgba) throw std::invalid_argument("streaming texture: CopyFrom takes RGBA frames only");
    const std::size_t row = pitch();
    // The last row needs no padding: 2 x 3 pixels at a sourcePitch of 12 take 12 * 2 + 8 = 32
    // bytes, not 36.
    if (sourcePitch < row || source.size() < sourcePitch * static_cast<std::size_t>(height_ - 1) + row) {
        throw std::invalid_argument("streaming texture frame too small for " + std::to_string(width_) + " x " +
                                    std::to_string(height_));
    }
    for (int y = 0; y < height_; ++y) {
        std::memcpy(pixels_.data() + row * static_cast<std::size_t>(y),
                    source.data() + sourcePitch * static_cast<std::size_t>(y), row);
    }
    ++version_;
}

}  // namespace engine
