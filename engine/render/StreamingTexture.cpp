#include "engine/render/StreamingTexture.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

std::shared_ptr<StreamingTexture> StreamingTexture::Create(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        throw std::invalid_argument("streaming texture size out of range: " + std::to_string(width) + " x " +
                                    std::to_string(height));
    }
    return std::shared_ptr<StreamingTexture>(new StreamingTexture(width, height));
}

StreamingTexture::StreamingTexture(int width, int height)
    : width_(width), height_(height), pixels_(pitch() * static_cast<std::size_t>(height), 0) {}

std::span<std::uint8_t> StreamingTexture::MutablePixels() {
    ++version_;
    return pixels_;
}

void StreamingTexture::CopyFrom(std::span<const std::uint8_t> source, std::size_t sourcePitch) {
    const std::size_t row = pitch();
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
