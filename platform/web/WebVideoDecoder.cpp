#include "platform/web/WebVideoDecoder.h"

#include <cmath>

extern "C" {
int crema_video_frame(int id, double time, std::uint8_t* pixels, std::size_t size);
void crema_video_close(int id);
}

namespace platform {

WebVideoDecoder::WebVideoDecoder(int id, int width, int height, double fps, double duration)
    : id_(id), width_(width), height_(height), fps_(fps), duration_(duration) {}

WebVideoDecoder::~WebVideoDecoder() { crema_video_close(id_); }

bool WebVideoDecoder::NextFrame(std::span<std::uint8_t> pixels) {
    const double start = static_cast<double>(next_) / fps_;
    if (std::isfinite(duration_) && start >= duration_) return false;
    // A quarter into the frame's time: a seek to its very start may land on the one before.
    if (!crema_video_frame(id_, start + 0.25 / fps_, pixels.data(), pixels.size())) return false;
    ++next_;
    return true;
}

bool WebVideoDecoder::Rewind() {
    next_ = 0;
    return true;
}

}  // namespace platform
