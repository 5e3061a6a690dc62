/*
 * Plays a made-up video through VideoPlayer and reads from the texture's bytes which frame shows
 * after a given stretch of game time. CountingSource sits in the VideoSource slot, hands out a
 * CountingDecoder on a successful open and counts opens and rewinds; the decoder's frames reach
 * the RawImage's texture as the scene is stepped. The source's fields are read when it is asked to
 * prepare or open, so a test sets them before that moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneServices.h"
#include "engine/render/StreamingTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSource.h"

using namespace engine;

namespace {

// A video of `frames` frames at `fps` whose frame k is filled with the byte k + 1, so a test can
// read from the texture which frame shows.
class CountingDecoder : public VideoDecoder {
public:
    // The rewind counter belongs to the source, so the count stays readable after the decoder is
    // gone.
    CountingDecoder(int frames, double fps, int* rewinds, StreamingTexture::Format format)
        : frames_(frames), fps_(fps), rewinds_(rewinds), format_(format) {}
    int Width() const override { return 2; }
    int Height() const override { return 2; }
    double FrameRate() const override { return fps_; }
    StreamingTexture::Format PixelFormat() const override { return format_; }
    // Fills the whole buffer, whatever its layout, so the first byte alone identifies the frame.
    // Counting up before writing makes the first frame 1 and leaves 0 to mean no picture. At the
    // end it returns false and leaves the buffer alone. A byte tells frames apart only up to 255.
    bool NextFrame(std::span<std::uint8_t> rgba) override {
        if (next_ == frames_) return false;
        std::fill(rgba.begin(), rgba.end(), static_cast<std::uint8_t>(++next_));
        return true;
    }
    bool Rewind() override {
        ++*rewinds_;
        next_ = 0;
        return true;
    }

private:
    int frames_;
    double fps_;
    int* rewinds_;
    StreamingTexture::Format format_;
    int next_ = 0;
};

class CountingSource : public VideoSource {
public:
    int frames = 10;
    double fps = 10;
    int opens = 0;
    int rewinds = 0;
    bool ready = true;   // false: still preparing every file, as the browser's source does at first
    StreamingTexture::Format format = StreamingTexture::Format::Rgba;
    bool Prepare(const std::string&) override { return ready; }
    // Knows a single file name. Any other sets the error and returns null, yet still counts as an
    // open.
    std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string& error) override {
        ++opens;
        if (path != "promo.mp4") {
            error = "no such file";
            return nullptr;
        }
        return std::make_unique<CountingDecoder>(frames, fps, &rewinds, format);
    }
};

class VideoPlayerTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so the source is already installed
    // when the player is added. The step at the end takes place before a test calls Play.
    VideoPlayerTest() {
        source->frames = 10;
        GameObject& object = services.NewScene().CreateObject("Video");
        image = &object.AddComponent<RawImage>();
        player = &object.AddComponent<VideoPlayer>();
        player->url = "promo.mp4";
        player->targetImage = image;
        services.scene->Step(1.0f / 60);
    }

    // Which frame the texture shows (1-based), 0 for none.
    int Shown() const { return image->texture ? image->texture->pixels()[0] : 0; }
    // Adding 0.5 rounds to the nearest number of steps, so 1.05 s gives 63 even if the product
    // falls just short of it.
    void StepSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) services.scene->Step(1.0f / 60);
    }

    enginetest::SceneServices services;
    std::shared_ptr<CountingSource> source = std::make_shared<CountingSource>();
    // Must come after source, since members are initialised in the order they are declared.
    ServiceSlot<VideoSource>::Scoped sourceScope{source};
    Handle<RawImage> image;
    Handle<VideoPlayer> player;
};

TEST_F(VideoPlayerTest, FramesFollowTheVideosRateInGameTime) {
    player->Play();
    EXPECT_EQ(Shown(), 1) << "the first frame shows at once";
    StepSeconds(0.25);
    EXPECT_EQ(Shown(), 3);   // frames 0.0, 0.1 and 0.2 s
    services.scene->time().timeScale = 0;
    StepSeconds(1);
    EXPECT_EQ(Shown(), 3) << "paused game time holds the picture";
    services.scene->time().timeScale = 1;
    StepSeconds(0.5);
    // The running time is 0.25 + 0.5 = 0.75 s without the pause, and the frame due at 0.7 s is the
    // eighth.
    EXPECT_EQ(Shown(), 8);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, TheTextureTakesTheDecodersLayout) {
    // A YUV frame written into an RGBA texture would fit and show the wrong colours.
    source->format = StreamingTexture::Format::Yuv420;
    player->Play();
    ASSERT_TRUE(image->texture);
    EXPECT_EQ(image->texture->format(), StreamingTexture::Format::Yuv420);
    EXPECT_EQ(image->texture->pixels().size(), 6u) << "2 x 2 luma, one chroma sample each for U and V";
    StepSeconds(0.25);
    EXPECT_EQ(Shown(), 3);
}

TEST_F(VideoPlayerTest, LoopsOrStopsAtTheEnd) {
    player->Play();
    // Ten frames at 10 a second last 1 s, so at 1.05 s the decoder has been rewound once. At 1.35
    // s the second round is 0.35 s old and shows its fourth frame, due at 0.3 s.
    StepSeconds(1.05);
    EXPECT_EQ(source->rewinds, 1);
    EXPECT_EQ(Shown(), 1) << "the loop starts again from its first frame";
    StepSeconds(0.3);
    EXPECT_EQ(Shown(), 4);

    player->isLooping = false;
    player->Play();
    StepSeconds(2);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(Shown(), 10) << "a stopped video keeps its last frame until the texture is released";
    player->ReleaseTargetTexture();
    EXPECT_EQ(Shown(), 0);
}

TEST_F(VideoPlayerTest, ALongFrameDecodesAFewFramesAndFallsBehind) {
    player->Play();
    // Raises the cap on a step's length, so that the player sees the whole 0.8 s. By then the
    // ninth frame is due, but three more after the first make 4.
    services.scene->time().maximumDeltaTime = 10;
    services.scene->Step(0.8f);
    EXPECT_EQ(Shown(), 4) << "at most three frames a poll";
    services.scene->Step(0.1f);
    // The 0.1 s step brings one more frame, not another three: the time lost in the long step is
    // not made up.
    EXPECT_EQ(Shown(), 5);
}

TEST_F(VideoPlayerTest, FailuresAreLoggedAndReported) {
    std::vector<std::string> errors;
    player->errorReceived.Subscribe([&](const std::string& e) { errors.push_back(e); });
    player->url = "missing.mp4";
    player->Play();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(Shown(), 0);
    // This file opens but has no frame to give, which is reported as an error just like a file
    // that cannot be opened.
    source->frames = 0;
    player->url = "promo.mp4";
    player->Play();
    EXPECT_FALSE(player->isPlaying());
    {
        // An empty pointer takes the source's place for this one Play, the third way to fail.
        ServiceSlot<VideoSource>::Scoped none{std::shared_ptr<VideoSource>()};
        player->Play();
    }
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "no such file");
    EXPECT_TRUE(services.Logged(LogLevel::Error, "Video missing.mp4 does not play: no such file"));
    StepSeconds(0.5);   // nothing polls a failed player
}

TEST_F(VideoPlayerTest, AFileStillBeingPreparedOpensOnTheFrameItIsReady) {
    // Prepare now returns false, which holds the player in its opening state. It is asked again as
    // the scene steps, so one step after ready turns true is enough to open the file and show a
    // frame.
    source->ready = false;
    player->Play();
    EXPECT_TRUE(player->isOpening());
    EXPECT_FALSE(player->isPlaying());
    StepSeconds(0.5);
    EXPECT_EQ(source->opens, 0) << "nothing opens before the source is ready";
    EXPECT_EQ(Shown(), 0);

    source->ready = true;
    services.scene->Step(1.0f / 60);
    EXPECT_EQ(source->opens, 1);
    EXPECT_FALSE(player->isOpening());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(Shown(), 1);
    StepSeconds(0.25);
    EXPECT_EQ(Shown(), 3) << "game time counts from the first frame, not from Play";

    // Stopped while opening: nothing opens later.
    source->ready = false;
    player->Play();
    player->Stop();
    EXPECT_FALSE(player->isOpening());
    source->ready = true;
    StepSeconds(0.5);
    // Still the one open from the first part of the test; Stop has dropped the pending request.
    EXPECT_EQ(source->opens, 1);

    // A failure found once ready is reported then.
    std::vector<std::string> errors;
    player->errorReceived.Subscribe([&](const std::string& e) { errors.push_back(e); });
    source->ready = false;
    player->url = "missing.mp4";
    player->Play();
    // The bad name goes unnoticed while the source prepares, because in this source only Open
    // looks at the path.
    EXPECT_TRUE(errors.empty());
    source->ready = true;
    services.scene->Step(1.0f / 60);
    EXPECT_EQ(errors, std::vector<std::string>{"no such file"});
    EXPECT_FALSE(player->isOpening());
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, DeactivatingOrDestroyingStops) {
    player->Play();
    player->gameObject().SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    player->gameObject().SetActive(true);
    player->Play();
    services.scene->DestroyImmediate(player->gameObject());
    StepSeconds(0.5);   // the poll of a destroyed player must not run into it (ASan)
    // The handle tests false once its object is destroyed, so it can still be asked where a plain
    // pointer would dangle.
    EXPECT_FALSE(player);
}

}  // namespace
