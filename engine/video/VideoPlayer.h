#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

namespace engine {

class RawImage;
class StreamingTexture;
class VideoDecoder;
class VideoSource;

// Plays a local video file into a streaming texture shown by a RawImage, at the video's own frame
// rate in game time. Frames are decoded in the frame's I/O phase, before Update. Deactivating the
// object stops it, as Stop does.
class VideoPlayer : public ComponentOf<VideoPlayer> {
public:
    VideoPlayer() = default;
    // A copy (a template's clone) takes the settings, never a playing file.
    VideoPlayer(const VideoPlayer& other);
    ~VideoPlayer() override;

    std::string url;          // path of a local file
    bool isLooping = true;
    Handle<RawImage> targetImage;

    // Opens url and shows its first frame; on failure raises errorReceived and stays stopped. When
    // the source is still preparing the file, the player is opening instead: the first frame shows
    // (or the failure comes) on the frame the source is ready, and game time counts from there.
    void Play();
    void Stop();
    bool isPlaying() const { return decoder_ != nullptr; }
    bool isOpening() const { return opening_; }
    // Drops the texture, so the last frame of an earlier video never shows before the next one.
    void ReleaseTargetTexture();
    // Seconds played of the current loop; frames shown since Play (loops included).
    double time() const { return time_; }
    int64_t framesShown() const { return framesShown_; }
    const std::shared_ptr<StreamingTexture>& texture() const { return texture_; }

    // The reason, when a file does not open or decode.
    Signal<const std::string&> errorReceived{"errorReceived"};

    void OnDisable() override;
    void OnDestroy() override;

private:
    void Open(VideoSource& source);
    void StartPolling();
    void Poll();
    bool ShowNextFrame();
    void Fail(const std::string& reason);
    void StopPolling();

    std::unique_ptr<VideoDecoder> decoder_;
    std::shared_ptr<StreamingTexture> texture_;
    double time_ = 0;
    int64_t loopFrames_ = 0;   // frames shown of the current loop
    int64_t framesShown_ = 0;
    bool opening_ = false;
    Scene::IoPollId poll_ = 0;
    Scene* pollScene_ = nullptr;
};

}  // namespace engine
