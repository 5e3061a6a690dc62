#pragma once
#include <cstdint>
#include <span>

#include "engine/video/VideoDecoder.h"

namespace platform {

// A clip the browser's <video> element decodes (platform/web/video.js). NextFrame cannot wait for
// the browser: frame k asks the element for the picture at k / FrameRate() seconds and hands over
// the latest picture that has arrived, so the video follows game time a seek behind, and a
// paused game asks for nothing.
class WebVideoDecoder : public engine::VideoDecoder {
public:
    // id: the clip video.js opened; duration in seconds (not finite: no end known).
    WebVideoDecoder(int id, int width, int height, double fps, double duration);
    ~WebVideoDecoder() override;
    WebVideoDecoder(const WebVideoDecoder&) = delete;
    WebVideoDecoder& operator=(const WebVideoDecoder&) = delete;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    double FrameRate() const override { return fps_; }
    bool NextFrame(std::span<std::uint8_t> pixels) override;
    bool Rewind() override;

private:
    int id_;
    int width_;
    int height_;
    double fps_;
    double duration_;
    int64_t next_ = 0;   // the frame NextFrame shows next
};

}  // namespace platform
