#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FfmpegVideoSource.h"
#include "platform/ffmpeg/FfmpegVideoDecoder.h"
#include "platform/ffmpeg/FfmpegVideoWriter.h"

namespace {

namespace fs = std::filesystem;

// Writes a clip whose frame k is a flat colour with red 20 k, so decoding can be checked frame by
// frame through the lossy codec.
class FfmpegVideoTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 36;
    static constexpr int kFrames = 12;

    FfmpegVideoTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / ("crema-video-" + std::to_string(::getpid()) + "-" + info->name());
        fs::create_directories(folder_);
    }
    ~FfmpegVideoTest() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    std::string WriteClip(const std::string& name) {
        const std::string path = (folder_ / name).string();
        std::string error;
        auto writer = platform::FfmpegVideoWriter::Create(path, kWidth, kHeight, 12, error);
        EXPECT_TRUE(writer) << error;
        if (!writer) return path;
        std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
        for (int k = 0; k < kFrames; ++k) {
            for (size_t i = 0; i < rgba.size(); i += 4) {
                rgba[i] = static_cast<std::uint8_t>(20 * k + 10);
                rgba[i + 1] = 128;
                rgba[i + 2] = 64;
                rgba[i + 3] = 255;
            }
            EXPECT_TRUE(writer->Write(rgba));
        }
        EXPECT_TRUE(writer->Finish());
        return path;
    }
    fs::path folder_;
};

TEST_F(FfmpegVideoTest, DecodesEveryFrameInOrderAndRewinds) {
    std::string error;
    auto video = platform::FfmpegVideoDecoder::Open(WriteClip("promo.mp4"), error);
    ASSERT_TRUE(video) << error;
    EXPECT_EQ(video->Width(), kWidth);
    EXPECT_EQ(video->Height(), kHeight);
    EXPECT_DOUBLE_EQ(video->FrameRate(), 12);

    std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
    for (int k = 0; k < kFrames; ++k) {
        ASSERT_TRUE(video->NextFrame(rgba)) << "frame " << k;
        const int centre = ((kHeight / 2) * kWidth + kWidth / 2) * 4;
        EXPECT_NEAR(rgba[centre], 20 * k + 10, 12) << "frame " << k;
        EXPECT_NEAR(rgba[centre + 1], 128, 12);
        EXPECT_EQ(rgba[centre + 3], 255);
    }
    EXPECT_FALSE(video->NextFrame(rgba)) << "the end of the clip";
    EXPECT_FALSE(video->NextFrame(rgba));

    ASSERT_TRUE(video->Rewind());
    ASSERT_TRUE(video->NextFrame(rgba));
    EXPECT_NEAR(rgba[0], 10, 12) << "the first frame again";
    std::vector<std::uint8_t> tooSmall(16);
    EXPECT_FALSE(video->NextFrame(tooSmall));
}

TEST_F(FfmpegVideoTest, FilesThatAreNotVideosDoNotOpen) {
    const std::string clip = WriteClip("whole.mp4");
    const auto size = fs::file_size(clip);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::ifstream in(clip, std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<Case> cases = {
        {"text.mp4", "this is not a video\n"},
        {"empty.mp4", ""},
        {"cut.mp4", whole.substr(0, size / 2)},   // the index is written last, so this half has none
        {"noise.mp4", std::string(4096, '\x5a')},
    };
    for (const Case& c : cases) {
        const fs::path path = folder_ / c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_FALSE(platform::FfmpegVideoDecoder::Open(path.string(), error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string error;
    EXPECT_FALSE(platform::FfmpegVideoDecoder::Open((folder_ / "missing.mp4").string(), error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST_F(FfmpegVideoTest, DamagedFramesInTheMiddleDoNotStopTheRest) {
    const std::string clip = WriteClip("damaged.mp4");
    std::fstream file(clip, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Scribble over a stretch inside the frame data (past the header boxes, before the index).
    const size_t from = bytes.find("mdat") + 400;
    ASSERT_LT(from + 200, bytes.size());
    file.seekp(static_cast<std::streamoff>(from));
    file << std::string(200, '\xff');
    file.close();

    std::string error;
    auto video = platform::FfmpegVideoDecoder::Open(clip, error);
    ASSERT_TRUE(video) << error;
    std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
    int frames = 0;
    while (frames < 100 && video->NextFrame(rgba)) ++frames;
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, kFrames);
}

}  // namespace

namespace {

TEST_F(FfmpegVideoTest, TheGameOpensVideosThroughTheModuleLoadedOnFirstUse) {
    const std::string clip = WriteClip("promo.mp4");
    platform::FfmpegVideoSource source;
    std::string error;
    auto video = source.Open(clip, error);
    ASSERT_TRUE(video) << error;
    EXPECT_EQ(video->Width(), kWidth);
    std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
    EXPECT_TRUE(video->NextFrame(rgba));
    EXPECT_FALSE(source.Open((folder_ / "missing.mp4").string(), error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

    platform::FfmpegVideoSource nowhere({folder_.string()});
    EXPECT_FALSE(nowhere.Open(clip, error));
    EXPECT_NE(error.find("libcrema-video.so cannot be loaded (not found)"), std::string::npos) << error;
}

}  // namespace
