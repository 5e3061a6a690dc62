#include "platform/ffmpeg/FfmpegVideoDecoder.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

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

// The codecs a promotion clip comes in. Still-picture codecs (PNG, MJPEG, GIF, BMP, TIFF, WebP and
// the like) are left out: a picture of a few hundred bytes may claim a huge frame, which its
// decoder allocates before it reads a pixel, and it would do so again at every start.
constexpr AVCodecID kVideoCodecs[] = {AV_CODEC_ID_H264, AV_CODEC_ID_HEVC, AV_CODEC_ID_VP8,   AV_CODEC_ID_VP9,
                                      AV_CODEC_ID_AV1,  AV_CODEC_ID_MPEG4, AV_CODEC_ID_THEORA};

// What the stream information may read before the video is judged: enough for a clip's header
// and first frames, not a whole file of something else.
constexpr const char* kProbeBytes = "2000000";
constexpr const char* kAnalyzeMicroseconds = "2000000";

bool Playable(AVCodecID id) { return std::find(std::begin(kVideoCodecs), std::end(kVideoCodecs), id) != std::end(kVideoCodecs); }

// This build's decoders of those codecs by name, for FFmpeg's own list of what it may open while
// it looks for the stream information.
std::string DecoderNames() {
    std::string names;
    void* it = nullptr;
    while (const AVCodec* c = av_codec_iterate(&it)) {
        if (av_codec_is_decoder(c) && Playable(c->id)) names += (names.empty() ? "" : ",") + std::string(c->name);
    }
    return names;
}

// The stream to play: the first video stream in a codec we play that is no cover picture; -1 if none.
int PlayableStream(const AVFormatContext* format) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* st = format->streams[i];
        if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && Playable(st->codecpar->codec_id) &&
            !(st->disposition & AV_DISPOSITION_ATTACHED_PIC))
            return static_cast<int>(i);
    }
    return -1;
}

// Why the file has nothing to play, naming the video codec it has instead.
std::string NoPlayableStream(const AVFormatContext* format) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* par = format->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && par->codec_id != AV_CODEC_ID_NONE)
            return std::string("codec ") + avcodec_get_name(par->codec_id) + " is not one of the video codecs played";
    }
    return "no video stream that this build can decode";
}

bool SizeInRange(int width, int height) {
    return width >= 1 && height >= 1 && width <= FfmpegVideoDecoder::kMaxSide && height <= FfmpegVideoDecoder::kMaxSide &&
           int64_t{width} * height <= FfmpegVideoDecoder::kMaxPixels;
}

std::string SizeText(int width, int height) {
    return "frame size " + std::to_string(width) + "x" + std::to_string(height) + " out of range";
}

}  // namespace

std::unique_ptr<FfmpegVideoDecoder> FfmpegVideoDecoder::Open(const std::string& path, std::string& error,
                                                             Format output) {
    std::unique_ptr<FfmpegVideoDecoder> d(new FfmpegVideoDecoder());
    d->output_ = output;
    const std::string decoders = DecoderNames();
    AVDictionary* formatOptions = nullptr;
    av_dict_set(&formatOptions, "probesize", kProbeBytes, 0);
    av_dict_set(&formatOptions, "analyzeduration", kAnalyzeMicroseconds, 0);
    av_dict_set(&formatOptions, "codec_whitelist", decoders.c_str(), 0);
    int rc = avformat_open_input(&d->format_, path.c_str(), nullptr, &formatOptions);
    av_dict_free(&formatOptions);
    if (rc < 0) {
        error = "cannot open: " + ErrorText(rc);
        return nullptr;
    }
    // Judged on the container's header before anything is decoded: the stream information below
    // decodes a frame of every stream whose size it does not know yet.
    if (d->format_->nb_streams > 0) {
        const int chosen = PlayableStream(d->format_);
        if (chosen < 0) {
            error = NoPlayableStream(d->format_);
            return nullptr;
        }
        const AVCodecParameters* par = d->format_->streams[chosen]->codecpar;
        if ((par->width != 0 || par->height != 0) && !SizeInRange(par->width, par->height)) {
            error = SizeText(par->width, par->height);
            return nullptr;
        }
    }
    {
        // Each stream's probing decoder: one of ours, one thread, no frame past the size limit.
        std::vector<AVDictionary*> streamOptions(d->format_->nb_streams, nullptr);
        for (AVDictionary*& o : streamOptions) {
            av_dict_set(&o, "codec_whitelist", decoders.c_str(), 0);
            av_dict_set_int(&o, "max_pixels", kMaxPixels, 0);
            av_dict_set(&o, "threads", "1", 0);
        }
        rc = avformat_find_stream_info(d->format_, streamOptions.empty() ? nullptr : streamOptions.data());
        for (AVDictionary*& o : streamOptions) av_dict_free(&o);
    }
    if (rc < 0) {
        error = "no stream information: " + ErrorText(rc);
        return nullptr;
    }
    d->stream_ = PlayableStream(d->format_);
    const AVCodec* codec = d->stream_ < 0 ? nullptr : avcodec_find_decoder(d->format_->streams[d->stream_]->codecpar->codec_id);
    if (!codec) {
        error = NoPlayableStream(d->format_);
        return nullptr;
    }
    // The other streams are not even read.
    for (unsigned i = 0; i < d->format_->nb_streams; ++i) {
        if (static_cast<int>(i) != d->stream_) d->format_->streams[i]->discard = AVDISCARD_ALL;
    }
    AVStream* stream = d->format_->streams[d->stream_];
    if (!SizeInRange(stream->codecpar->width, stream->codecpar->height)) {
        error = SizeText(stream->codecpar->width, stream->codecpar->height);
        return nullptr;
    }
    d->codec_ = avcodec_alloc_context3(codec);
    if (!d->codec_ || avcodec_parameters_to_context(d->codec_, stream->codecpar) < 0) {
        error = "cannot set up the decoder";
        return nullptr;
    }
    // One frame decoded ahead on a worker, in the time between two game frames: the main thread
    // then mostly only collects it, a key frame included.
    d->codec_->thread_count = kThreads;
    d->codec_->thread_type = FF_THREAD_FRAME;
    // A frame whose own header claims more than the container said is refused as it comes.
    d->codec_->max_pixels = kMaxPixels;
    rc = avcodec_open2(d->codec_, codec, nullptr);
    if (rc < 0) {
        error = "cannot open the decoder: " + ErrorText(rc);
        return nullptr;
    }
    d->width_ = d->codec_->width;
    d->height_ = d->codec_->height;
    if (!SizeInRange(d->width_, d->height_)) {
        error = SizeText(d->width_, d->height_);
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
