/*
 * Checks the video writer, the decoder and the source that reaches the decoder through a loadable
 * module, by making short clips and reading them back. The fixture gives each test a temporary
 * folder, and WriteClip encodes flat frames there whose red value tells the frame number. The
 * tests open the clip, pull frames with NextFrame into a buffer they size themselves, and use At
 * to get RGB back from either pixel format. Further tests open files that are not whole videos, a
 * clip with overwritten frame data, and a source whose folder lacks the module.
 */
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
using Format = engine::StreamingTexture::Format;

// Writes a clip whose frame k is a flat colour with red 20 k, so decoding can be checked frame by
// frame through the lossy codec.
class FfmpegVideoTest : public ::testing::Test {
protected:
    // Both sides are even, so the half-size chroma planes come out whole: 32 by 18 samples.
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 36;
    // The red step limits this count: the last frame has 20 * 11 + 10 = 230, while a fourteenth
    // frame would need 270, which does not fit in a byte.
    static constexpr int kFrames = 12;

    FfmpegVideoTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep the folders of tests running at the same time
        // apart.
        folder_ = fs::temp_directory_path() / ("crema-video-" + std::to_string(::getpid()) + "-" + info->name());
        fs::create_directories(folder_);
    }
    ~FfmpegVideoTest() override {
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    std::string WriteClip(const std::string& name) {
        const std::string path = (folder_ / name).string();
        std::string error;
        auto writer = platform::FfmpegVideoWriter::Create(path, kWidth, kHeight, 12, error);
        EXPECT_TRUE(writer) << error;
        // An ASSERT cannot be used in a function that returns a value, so a missing writer is
        // recorded above and the path is returned without a clip; the caller then fails when it
        // opens it.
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
    static std::size_t Bytes(Format format) { return engine::StreamingTexture::BytesFor(kWidth, kHeight, format); }

    struct Rgb {
        double r, g, b;
    };
    // The colour of one pixel, from YUV by the limited-range BT.601 matrix the renderer uses.
    static Rgb At(const std::vector<std::uint8_t>& pixels, Format format, int x, int y) {
        const auto planes = engine::StreamingTexture::PlanesFor(kWidth, kHeight, format);
        if (format == Format::Rgba) {
            const std::uint8_t* p = pixels.data() + planes[0].pitch * static_cast<std::size_t>(y) + x * 4;
            return Rgb{double(p[0]), double(p[1]), double(p[2])};
        }
        auto sample = [&](int i, int sx, int sy) {
            const auto& p = planes[static_cast<std::size_t>(i)];
            return double(pixels[p.offset + p.pitch * static_cast<std::size_t>(sy) + static_cast<std::size_t>(sx)]);
        };
        // In limited range luma 16 is black and 235 is white: 1.164 * (235 - 16) is about 255.
        const double l = 1.164 * (sample(0, x, y) - 16);
        // One chroma sample covers two by two pixels, so pixel (32, 18) reads sample (16, 9). A
        // value of 128 means no colour, hence the subtraction.
        const double u = sample(1, x / 2, y / 2) - 128, v = sample(2, x / 2, y / 2) - 128;
        return Rgb{l + 1.596 * v, l - 0.392 * u - 0.813 * v, l + 2.017 * u};
    }

    fs::path folder_;
};

TEST_F(FfmpegVideoTest, DecodesEveryFrameInOrderAndRewinds) {
    const std::string clip = WriteClip("promo.mp4");
    for (const Format format : {Format::Yuv420, Format::Rgba}) {
        SCOPED_TRACE(format == Format::Rgba ? "RGBA" : "YUV");
        std::string error;
        auto video = platform::FfmpegVideoDecoder::Open(clip, error, format);
        ASSERT_TRUE(video) << error;
        EXPECT_EQ(video->Width(), kWidth);
        EXPECT_EQ(video->Height(), kHeight);
        EXPECT_DOUBLE_EQ(video->FrameRate(), 12);
        EXPECT_EQ(video->PixelFormat(), format);

        std::vector<std::uint8_t> pixels(Bytes(format));
        // Three loops: the later ones start from the remembered first frame, and must still give
        // every frame once, in order.
        for (int loop = 0; loop < 3; ++loop) {
            for (int k = 0; k < kFrames; ++k) {
                ASSERT_TRUE(video->NextFrame(pixels)) << "loop " << loop << " frame " << k;
                const Rgb centre = At(pixels, format, kWidth / 2, kHeight / 2);
                // Neighbouring frames are 20 apart in red, so a tolerance of 12 leaves room for
                // codec loss while a skipped or repeated frame still stands out.
                EXPECT_NEAR(centre.r, 20 * k + 10, 12) << "loop " << loop << " frame " << k;
                EXPECT_NEAR(centre.g, 128, 12);
                EXPECT_NEAR(centre.b, 64, 12);
                if (format == Format::Rgba) {
                    // Byte 3 of the centre pixel, here (18 * 64 + 32) * 4 + 3 = 4739. Alpha has to
                    // be exactly opaque, with no tolerance.
                    EXPECT_EQ(pixels[((kHeight / 2) * kWidth + kWidth / 2) * 4 + 3], 255);
                }
            }
            EXPECT_FALSE(video->NextFrame(pixels)) << "the end of the clip";
            // Asking again after the end must keep returning false, not start over or fail in
            // another way.
            EXPECT_FALSE(video->NextFrame(pixels));
            ASSERT_TRUE(video->Rewind());
        }
        // Rewound before the end: the first frame, then the second.
        ASSERT_TRUE(video->NextFrame(pixels));
        ASSERT_TRUE(video->NextFrame(pixels));
        // Two frames have been read, so this rewind starts from the middle of the clip, unlike
        // those in the loop above.
        ASSERT_TRUE(video->Rewind());
        ASSERT_TRUE(video->NextFrame(pixels));
        EXPECT_NEAR(At(pixels, format, 0, 0).r, 10, 12) << "the first frame again";
        ASSERT_TRUE(video->NextFrame(pixels));
        EXPECT_NEAR(At(pixels, format, 0, 0).r, 30, 12) << "then the second";
        // Only two of the twelve frames have been read since the rewind, so a false here comes
        // from the buffer being one byte short and not from the end of the clip.
        std::vector<std::uint8_t> tooSmall(Bytes(format) - 1);
        EXPECT_FALSE(video->NextFrame(tooSmall));
    }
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
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the decoder opens it.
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
    // The iterators read from the stream buffer directly and leave the stream's own end-of-file
    // flag unset, so the same stream can still seek and write.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Scribble over a stretch inside the frame data (past the header boxes, before the index).
    const size_t from = bytes.find("mdat") + 400;
    // Keeps the 200 overwritten bytes inside the file, so the damage replaces data and does not
    // make the file longer.
    ASSERT_LT(from + 200, bytes.size());
    // A file stream needs a seek between reading and writing; this one also picks the place to
    // overwrite.
    file.seekp(static_cast<std::streamoff>(from));
    file << std::string(200, '\xff');
    file.close();

    std::string error;
    auto video = platform::FfmpegVideoDecoder::Open(clip, error);
    ASSERT_TRUE(video) << error;
    std::vector<std::uint8_t> pixels(Bytes(Format::Yuv420));
    // The limit of 100 in the loop below ends the test even if the decoder never reports the end
    // of the damaged clip.
    int frames = 0;
    while (frames < 100 && video->NextFrame(pixels)) ++frames;
    // How many frames survive depends on the codec, so only the bounds are checked: at least one,
    // and no more than were written.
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
    EXPECT_EQ(video->PixelFormat(), Format::Yuv420) << "the game hands the renderer YUV frames";
    std::vector<std::uint8_t> pixels(Bytes(Format::Yuv420));
    EXPECT_TRUE(video->NextFrame(pixels));
    EXPECT_FALSE(source.Open((folder_ / "missing.mp4").string(), error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

    // This source gets the test's own folder, which holds the clip but no module. The clip is the
    // one opened above, so the failure must come from loading, and the error has to name the
    // module.
    platform::FfmpegVideoSource nowhere({folder_.string()});
    EXPECT_FALSE(nowhere.Open(clip, error));
    EXPECT_NE(error.find("libcrema-video.so cannot be loaded (not found)"), std::string::npos) << error;
}

}  // namespace
