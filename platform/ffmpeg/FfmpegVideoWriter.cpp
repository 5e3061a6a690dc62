/*
 * Encodes equally sized RGBA pictures into a WebM or MP4 file, one picture per frame. Create
 * builds the muxer, encoder and colour converter and writes the container's header. Each Write
 * then converts a picture to 4:2:0, numbers it and hands it to the encoder, and Drain moves the
 * packets that are ready into the file. Finish flushes the encoder and writes the trailer, after
 * which Write refuses. When Create fails, the half-built object goes away and its destructor frees
 * whatever was already made.
 */
#include "platform/ffmpeg/FfmpegVideoWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace platform {

std::unique_ptr<FfmpegVideoWriter> FfmpegVideoWriter::Create(const std::string& path, int width, int height, int fps,
                                                             std::string& error) {
    // 4:2:0 halves the colour planes both ways (640x360 gives 320x180), so odd sides are refused;
    // fps becomes the time base's denominator and can't be zero.
    if (width < 2 || height < 2 || width % 2 || height % 2 || fps < 1) {
        error = "bad size or rate";
        return nullptr;
    }
    std::unique_ptr<FfmpegVideoWriter> w(new FfmpegVideoWriter());
    w->width_ = width;
    w->height_ = height;
    // Browsers play WebM with VP8 everywhere; MPEG-4 part 2 in none of them.
    const bool webm = path.size() >= 5 && path.compare(path.size() - 5, 5, ".webm") == 0;
    const char* container = webm ? "webm" : "mp4";
    if (avformat_alloc_output_context2(&w->format_, nullptr, container, path.c_str()) < 0 || !w->format_) {
        error = std::string("no ") + container + " muxer";
        return nullptr;
    }
    const AVCodec* codec = avcodec_find_encoder(webm ? AV_CODEC_ID_VP8 : AV_CODEC_ID_MPEG4);
    if (!codec) {
        error = webm ? "no VP8 encoder" : "no MPEG-4 encoder";
        return nullptr;
    }
    w->stream_ = avformat_new_stream(w->format_, nullptr);
    w->codec_ = avcodec_alloc_context3(codec);
    if (!w->stream_ || !w->codec_) {
        error = "out of memory";
        return nullptr;
    }
    w->codec_->width = width;
    w->codec_->height = height;
    // One tick is one frame, so pts is a plain frame count: at 30 fps, pts 45 is 1.5 seconds.
    w->codec_->time_base = AVRational{1, fps};
    w->codec_->framerate = AVRational{fps, 1};
    w->codec_->pix_fmt = AV_PIX_FMT_YUV420P;
    w->codec_->gop_size = fps;
    w->codec_->bit_rate = 800000;
    // Such containers keep the codec's headers in their own header, not in the packets; the
    // encoder must know before it is opened.
    if (w->format_->oformat->flags & AVFMT_GLOBALHEADER) w->codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(w->codec_, codec, nullptr) < 0 ||
        avcodec_parameters_from_context(w->stream_->codecpar, w->codec_) < 0) {
        error = "cannot open the encoder";
        return nullptr;
    }
    // Only a request: writing the header may replace it, which is why Drain rescales.
    w->stream_->time_base = w->codec_->time_base;
    // WebM then states each frame's duration, from which a browser's page learns the rate.
    if (webm) w->stream_->avg_frame_rate = AVRational{fps, 1};
    if (avio_open(&w->format_->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) {
        error = "cannot write " + path;
        return nullptr;
    }
    if (avformat_write_header(w->format_, nullptr) < 0) {
        error = "cannot write the header";
        return nullptr;
    }
    // From here on the destructor owes the file a trailer; writing one without a header is not
    // allowed.
    w->headerWritten_ = true;
    w->frame_ = av_frame_alloc();
    w->packet_ = av_packet_alloc();
    if (!w->frame_ || !w->packet_) {
        error = "out of memory";
        return nullptr;
    }
    w->frame_->format = AV_PIX_FMT_YUV420P;
    w->frame_->width = width;
    w->frame_->height = height;
    if (av_frame_get_buffer(w->frame_, 0) < 0) {
        error = "out of memory";
        return nullptr;
    }
    w->sws_ = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                             nullptr, nullptr);
    if (!w->sws_) {
        error = "no colour conversion";
        return nullptr;
    }
    return w;
}

FfmpegVideoWriter::~FfmpegVideoWriter() {
    // Dropped without Finish, the file still gets its trailer, but only Finish drains the encoder
    // first.
    if (headerWritten_ && !finished_) av_write_trailer(format_);
    sws_freeContext(sws_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
    if (format_) {
        if (format_->pb) avio_closep(&format_->pb);
        avformat_free_context(format_);
    }
}

bool FfmpegVideoWriter::Write(std::span<const std::uint8_t> rgba) {
    if (finished_ || rgba.size() < static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) return false;
    // The encoder may still hold a reference to the last picture's buffer; this gives us a
    // separate one rather than overwriting it.
    if (av_frame_make_writable(frame_) < 0) return false;
    const uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
    const int pitches[4] = {width_ * 4, 0, 0, 0};
    sws_scale(sws_, planes, pitches, 0, height_, frame_->data, frame_->linesize);
    frame_->pts = next_++;
    if (avcodec_send_frame(codec_, frame_) < 0) return false;
    return Drain();
}

bool FfmpegVideoWriter::Finish() {
    if (finished_) return true;
    // A null frame starts the flush: the encoder gives up its delayed packets and takes no more
    // pictures.
    avcodec_send_frame(codec_, nullptr);
    const bool drained = Drain();
    // Set even when draining failed, so that the destructor doesn't write a second trailer.
    finished_ = true;
    return av_write_trailer(format_) == 0 && drained;
}

bool FfmpegVideoWriter::Drain() {
    for (;;) {
        const int rc = avcodec_receive_packet(codec_, packet_);
        // Either the encoder wants another picture first, or the flush is complete: both end a
        // drain normally.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return false;
        // With a millisecond stream time base, pts 45 at 30 fps becomes 1500.
        av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
        packet_->stream_index = stream_->index;
        const int written = av_interleaved_write_frame(format_, packet_);
        av_packet_unref(packet_);
        if (written < 0) return false;
    }
}

}  // namespace platform
