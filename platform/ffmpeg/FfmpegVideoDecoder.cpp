#include "platform/ffmpeg/FfmpegVideoDecoder.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace platform {

namespace {

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Frame rates outside this are a damaged header, not a video: such files play at 25.
constexpr double kMinRate = 1;
constexpr double kMaxRate = 240;

constexpr int kThreads = 2;

}  // namespace

std::unique_ptr<FfmpegVideoDecoder> FfmpegVideoDecoder::Open(const std::string& path, std::string& error,
                                                             Format output) {
    std::unique_ptr<FfmpegVideoDecoder> d(new FfmpegVideoDecoder());
    d->output_ = output;
    int rc = avformat_open_input(&d->format_, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = "cannot open: " + ErrorText(rc);
        return nullptr;
    }
    rc = avformat_find_stream_info(d->format_, nullptr);
    if (rc < 0) {
        error = "no stream information: " + ErrorText(rc);
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    d->stream_ = av_find_best_stream(d->format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d->stream_ < 0 || !codec) {
        error = "no video stream that this build can decode";
        return nullptr;
    }
    AVStream* stream = d->format_->streams[d->stream_];
    d->codec_ = avcodec_alloc_context3(codec);
    if (!d->codec_ || avcodec_parameters_to_context(d->codec_, stream->codecpar) < 0) {
        error = "cannot set up the decoder";
        return nullptr;
    }
    // One frame decoded ahead on a worker, in the time between two game frames: the main thread
    // then mostly only collects it, a key frame included.
    d->codec_->thread_count = kThreads;
    d->codec_->thread_type = FF_THREAD_FRAME;
    rc = avcodec_open2(d->codec_, codec, nullptr);
    if (rc < 0) {
        error = "cannot open the decoder: " + ErrorText(rc);
        return nullptr;
    }
    d->width_ = d->codec_->width;
    d->height_ = d->codec_->height;
    if (d->width_ < 1 || d->height_ < 1 || d->width_ > kMaxSide || d->height_ > kMaxSide) {
        error = "frame size " + std::to_string(d->width_) + "x" + std::to_string(d->height_) + " out of range";
        return nullptr;
    }
    d->planes_ = engine::StreamingTexture::PlanesFor(d->width_, d->height_, output);
    d->bytes_ = engine::StreamingTexture::BytesFor(d->width_, d->height_, output);
    const AVRational rate = av_guess_frame_rate(d->format_, stream, nullptr);
    if (rate.num > 0 && rate.den > 0) {
        const double fps = av_q2d(rate);
        if (fps >= kMinRate && fps <= kMaxRate) d->frameRate_ = fps;
    }
    d->frame_ = av_frame_alloc();
    d->packet_ = av_packet_alloc();
    if (!d->frame_ || !d->packet_) {
        error = "out of memory";
        return nullptr;
    }
    return d;
}

FfmpegVideoDecoder::~FfmpegVideoDecoder() {
    sws_freeContext(sws_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
}

bool FfmpegVideoDecoder::NextFrame(std::span<std::uint8_t> pixels) {
    if (pixels.size() < bytes_) return false;
    if (replayFirst_) {
        // The first frame again from memory, while a worker decodes it (the next frames need it).
        // Only one packet: a second would wait for the first's decoding to get under way.
        replayFirst_ = false;
        std::copy(firstFrame_.begin(), firstFrame_.end(), pixels.begin());
        ++skipFrames_;
        ++framesThisLoop_;
        SendOnePacket();
        return true;
    }
    for (;;) {
        if (Receive(pixels)) {
            if (framesThisLoop_++ == 0) firstFrame_.assign(pixels.data(), pixels.data() + bytes_);
            return true;
        }
        if (draining_) {
            // A loop that gave no frame past the remembered one: play the file itself next time.
            if (framesThisLoop_ <= 1) firstFrame_.clear();
            return false;
        }
        SendOnePacket();
    }
}

void FfmpegVideoDecoder::SendOnePacket() {
    for (;;) {
        const int rc = av_read_frame(format_, packet_);
        if (rc < 0) {
            // The end, or a file cut short: give what the decoder still holds.
            draining_ = true;
            avcodec_send_packet(codec_, nullptr);
            return;
        }
        const bool video = packet_->stream_index == stream_;
        // A damaged packet is skipped; the next key frame decodes again.
        if (video) avcodec_send_packet(codec_, packet_);
        av_packet_unref(packet_);
        if (video) return;
    }
}

bool FfmpegVideoDecoder::Receive(std::span<std::uint8_t> pixels) {
    while (avcodec_receive_frame(codec_, frame_) == 0) {
        if (skipFrames_ > 0) {
            --skipFrames_;
            av_frame_unref(frame_);
            continue;
        }
        const bool ok = CopyPlanes(pixels) || Convert(pixels);
        av_frame_unref(frame_);
        if (ok) return true;
    }
    return false;
}

// The common case: the decoder's own 4:2:0 planes at the opened size, copied row by row.
bool FfmpegVideoDecoder::CopyPlanes(std::span<std::uint8_t> pixels) const {
    if (output_ != Format::Yuv420 || frame_->format != AV_PIX_FMT_YUV420P || frame_->width != width_ ||
        frame_->height != height_ || frame_->color_range == AVCOL_RANGE_JPEG)
        return false;
    const int widths[3] = {width_, (width_ + 1) / 2, (width_ + 1) / 2};
    for (size_t i = 0; i < 3; ++i) {
        const auto& p = planes_[i];
        av_image_copy_plane(pixels.data() + p.offset, static_cast<int>(p.pitch), frame_->data[i], frame_->linesize[i],
                            widths[i], p.rows);
    }
    return true;
}

bool FfmpegVideoDecoder::Convert(std::span<std::uint8_t> pixels) {
    // A stream may change size mid-file; every frame is scaled to the size the file opened with.
    // Full-range sources are brought to the limited range the renderer expects.
    const AVPixelFormat target = output_ == Format::Rgba ? AV_PIX_FMT_RGBA : AV_PIX_FMT_YUV420P;
    sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format), width_,
                                height_, target, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) return false;
    uint8_t* planes[4] = {};
    int pitches[4] = {};
    for (int i = 0; i < engine::StreamingTexture::PlaneCount(output_); ++i) {
        const auto& p = planes_[static_cast<size_t>(i)];
        planes[i] = pixels.data() + p.offset;
        pitches[i] = static_cast<int>(p.pitch);
    }
    return sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, planes, pitches) == height_;
}

bool FfmpegVideoDecoder::Rewind() {
    if (av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
        avformat_seek_file(format_, -1, INT64_MIN, 0, 0, 0) < 0)
        return false;
    avcodec_flush_buffers(codec_);
    draining_ = false;
    skipFrames_ = 0;
    framesThisLoop_ = 0;
    // Decoding the first (key) frame again is the slowest frame of a loop; it is the same picture.
    replayFirst_ = !firstFrame_.empty();
    return true;
}

}  // namespace platform
