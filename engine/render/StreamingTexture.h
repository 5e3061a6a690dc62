#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// A picture whose pixels the game side rewrites as often as every frame (a video frame, say).
// The engine holds the pixels; a back end copies them to the screen's memory only when the
// version has moved since it last did. Always owned by a shared_ptr, so a back end can tell a
// texture that died from a new one that took its address.
class StreamingTexture : public std::enable_shared_from_this<StreamingTexture> {
public:
    // Sides beyond this are a caller's mistake, not a picture: refused before allocating.
    static constexpr int kMaxSide = 8192;

    // Transparent black to begin with. Throws std::invalid_argument for a side outside 1..kMaxSide.
    static std::shared_ptr<StreamingTexture> Create(int width, int height);

    StreamingTexture(const StreamingTexture&) = delete;
    StreamingTexture& operator=(const StreamingTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Bytes from one row to the next.
    std::size_t pitch() const { return static_cast<std::size_t>(width_) * 4; }
    // Moves on every write; starts at 0.
    std::uint64_t version() const { return version_; }

    // R, G, B, A bytes (straight alpha), rows top to bottom.
    std::span<const std::uint8_t> pixels() const { return pixels_; }
    // For writing the next frame in place; counts as a change.
    std::span<std::uint8_t> MutablePixels();
    // Copies a frame whose rows are sourcePitch bytes apart (at least pitch()). Throws
    // std::invalid_argument when the source is too small for the texture.
    void CopyFrom(std::span<const std::uint8_t> source, std::size_t sourcePitch);

private:
    StreamingTexture(int width, int height);

    int width_;
    int height_;
    std::uint64_t version_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
