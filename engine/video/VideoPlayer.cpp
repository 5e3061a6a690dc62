/*
 * Plays a video by decoding its frames into a streaming texture shown by a RawImage. Play opens
 * the file at once if the source is ready, otherwise a scene poll keeps asking until it is. The
 * same poll then advances the time and decodes the frames that have fallen due. Errors go through
 * Fail, which stops playback before reporting.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/render/StreamingTexture.h"
#include "engine/services/Log.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoSource.h"

namespace engine {

namespace {
// A slow frame (or a long pause) never makes one poll decode a burst: the video falls behind
// game time instead.
constexpr int kMaxFramesPerPoll = 3;
}  // namespace

// Copies the settings only; the decoder, texture and poll stay with the original.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : ComponentOf<VideoPlayer>(other), url(other.url), isLooping(other.isLooping), targetImage(other.targetImage) {}

// The scene may be gone by now: the poll holds only a weak reference, so nothing is left to undo.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Play() {
    Stop();
    VideoSource* source = VideoSource::Current();
    if (!source) return Fail("no video decoder on this host");
    if (source->Prepare(url)) return Open(*source);
    // Set after Stop, which clears it; Poll then retries Prepare.
    opening_ = true;
    StartPolling();
}

void VideoPlayer::Open(VideoSource& source) {
    opening_ = false;
    std::string error;
    std::unique_ptr<VideoDecoder> decoder = source.Open(url, error);
    if (!decoder) return Fail(error.empty() ? "the file does not open as a video" : error);
    try {
        texture_ = StreamingTexture::Create(decoder->Width(), decoder->Height(), decoder->PixelFormat());
    } catch (const std::invalid_argument&) {
        return Fail("the video's size is out of range");
    }
    decoder_ = std::move(decoder);
    time_ = 0;
    loopFrames_ = 0;
    framesShown_ = 0;
    // Decoding the first frame before the image gets the texture keeps an unfilled picture off the
    // screen. It also leaves loopFrames_ at 1.
    if (!ShowNextFrame()) {
        decoder_.reset();
        texture_.reset();
        return Fail("the video holds no frame that decodes");
    }
    if (RawImage* image = targetImage.Get()) image->texture = texture_;
    StartPolling();
}

void VideoPlayer::StartPolling() {
    // Open also comes here from within the poll, which is then already registered.
    if (poll_ != 0) return;
    pollScene_ = Scene::Current();
    if (pollScene_) {
        std::weak_ptr<Component> weak = weak_from_this();
        poll_ = pollScene_->AddIoPoll([weak] {
            if (auto self = weak.lock()) static_cast<VideoPlayer&>(*self).Poll();
        });
    }
}

// Leaves the texture alone, so the last frame stays visible until ReleaseTargetTexture.
void VideoPlayer::Stop() {
    StopPolling();
    opening_ = false;
    decoder_.reset();
    time_ = 0;
    loopFrames_ = 0;
}

void VideoPlayer::ReleaseTargetTexture() {
    texture_.reset();
    if (RawImage* image = targetImage.Get()) image->texture.reset();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() { Stop(); }

void VideoPlayer::Poll() {
    if (opening_) {
        VideoSource* source = VideoSource::Current();
        if (!source) return Fail("no video decoder on this host");
        if (source->Prepare(url)) Open(*source);
        return;
    }
    if (!decoder_ || !pollScene_) return;
    const double fps = decoder_->FrameRate();
    time_ += pollScene_->time().deltaTime;
    // Frame k of a loop is due at k / fps.
    const auto due = static_cast<int64_t>(std::floor(time_ * fps)) + 1;
    int decoded = 0;
    while (decoder_ && loopFrames_ < due) {
        if (decoded == kMaxFramesPerPoll) {
            // Setting the time back drops the backlog, so the next poll does not try to catch up.
            // After 4 frames at 25 fps it becomes 0.12 s.
            time_ = static_cast<double>(loopFrames_ - 1) / fps;   // when the frame on screen was due
            break;
        }
        ++decoded;
        if (ShowNextFrame()) continue;
        if (!isLooping) {
            Stop();
            return;
        }
        if (!decoder_->Rewind()) return Fail("the video cannot be read again to loop");
        // Carries the overshoot into the next loop: 50 frames at 25 fps and a time of 2.03 s leave
        // 0.03 s.
        time_ = std::max(0.0, time_ - static_cast<double>(loopFrames_) / fps);
        loopFrames_ = 0;
        if (!ShowNextFrame()) return Fail("the video holds no frame that decodes");
        return;
    }
}

bool VideoPlayer::ShowNextFrame() {
    if (!decoder_->NextFrame(texture_->MutablePixels())) return false;
    // Counts since the last rewind, while framesShown_ runs on across loops.
    ++loopFrames_;
    ++framesShown_;
    return true;
}

void VideoPlayer::Fail(const std::string& reason) {
    // Stopping first means a listener to errorReceived finds the player idle and its call to Play
    // is not undone here.
    Stop();
    Log::Error("Video " + url + " does not play: " + reason);
    errorReceived.Raise(reason);
}

void VideoPlayer::StopPolling() {
    if (pollScene_ && poll_ != 0) pollScene_->RemoveIoPoll(poll_);
    pollScene_ = nullptr;
    poll_ = 0;
}

}  // namespace engine
