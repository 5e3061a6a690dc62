#pragma once
#include <array>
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

    // Rgba: R, G, B, A bytes (straight alpha). Yuv420: what video decoders give, a full-size luma
    // plane then half-size U and V planes (limited range, BT.601), a third of the bytes of RGBA;
    // the back end converts it while drawing, and it is always opaque.
    enum class Format { Rgba, Yuv420 };

    // One plane of the pixels: where it starts in pixels(), bytes from one row to the next, rows.
    struct Plane {
        std::size_t offset = 0;
        std::size_t pitch = 0;
        int rows = 0;
    };
    using Planes = std::array<Plane, 3>;

    // The planes of a width x height picture: one for Rgba, three (Y, U, V) for Yuv420, the
    // others empty. Chroma planes round odd sides up. Inline, as the video module links no engine
    // code of its own.
    static Planes PlanesFor(int width, int height, Format format) {
        const auto w = static_cast<std::size_t>(width);
        Planes planes{};
        if (format == Format::Rgba) {
            planes[0] = Plane{0, w * 4, height};
            return planes;
        }
        const std::size_t chromaPitch = (w + 1) / 2;
        const int chromaRows = (height + 1) / 2;
        const std::size_t luma = w * static_cast<std::size_t>(height);
        const std::size_t chroma = chromaPitch * static_cast<std::size_t>(chromaRows);
        planes[0] = Plane{0, w, height};
        planes[1] = Plane{luma, chromaPitch, chromaRows};
        planes[2] = Plane{luma + chroma, chromaPitch, chromaRows};
        return planes;
    }
    // Bytes of all the planes.
    static std::size_t BytesFor(int width, int height, Format format) {
        const Plane last = PlanesFor(width, height, format)[static_cast<std::size_t>(PlaneCount(format) - 1)];
        return last.offset + last.pitch * static_cast<std::size_t>(last.rows);
    }
    static int PlaneCount(Format format) { return format == Format::Rgba ? 1 : 3; }

    // Transparent black (Rgba) or black (Yuv420) to begin with. Throws std::invalid_argument for
    // a side outside 1..kMaxSide.
    static std::shared_ptr<StreamingTexture> Create(int width, int height, Format format = Format::Rgba);

    StreamingTexture(const StreamingTexture&) = delete;
    StreamingTexture& operator=(const StreamingTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    const Planes& planes() const { return planes_; }
    // Bytes from one row to the next of the first plane.
    std::size_t pitch() const { return planes_[0].pitch; }
    // Moves on every write; starts at 0.
    std::uint64_t version() const { return version_; }

    // Every plane, one after another, rows top to bottom.
    std::span<const std::uint8_t> pixels() const { return pixels_; }
    // For writing the next frame in place; counts as a change.
    std::span<std::uint8_t> MutablePixels();
    // Copies an Rgba frame whose rows are sourcePitch bytes apart (at least pitch()). Throws
    // std::invalid_argument when the source is too small for the texture or the texture is not Rgba.
    void CopyFrom(std::span<const std::uint8_t> source, std::size_t sourcePitch);

private:
    StreamingTexture(int width, int height, Format format);

    int width_;
    int height_;
    Format format_;
    Planes planes_;
    std::uint64_t version_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
