/*
 * Tests writing, decoding and rewinding of video clips with real files in a temporary folder. The
 * fixture encodes a short clip whose red level rises with each frame, so a decoded pixel tells
 * which frame it came from. Helpers then derive awkward inputs from it or from scratch: the same
 * frames in another container with a chosen size in its header, a PNG with a huge claimed size,
 * and cut or scribbled files. The decoder is opened directly in most tests, and through the
 * loadable module in the last one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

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
    // Both sides are even, so the half-size chroma planes cover the picture exactly. With 12
    // frames the red level 20 k + 10 runs from 10 to 230 and stays within a byte.
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 36;
    static constexpr int kFrames = 12;

    // The process id and test name keep tests that run at the same time out of each other's files.
    // GoogleTest builds a fresh fixture for each test, so the current test is already known here.
    FfmpegVideoTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / ("crema-video-" + std::to_string(::getpid()) + "-" + info->name());
        fs::create_directories(folder_);
    }
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor.
    ~FfmpegVideoTest() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // Returns the path even when writing fails: ASSERT macros need a void function, so failures
    // are recorded with EXPECT and the caller carries on to its own checks.
    std::string WriteClip(const std::string& name) {
        const std::string path = (folder_ / name).string();
        std::string error;
        auto writer = platform::FfmpegVideoWriter::Create(path, kWidth, kHeight, 12, error);
        EXPECT_TRUE(writer) << error;
        if (!writer) return path;
        std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
        for (int k = 0; k < kFrames; ++k) {
            for (size_t i = 0; i < rgba.size(); i += 4) {
                // Neighbouring frames differ by 20 in red while the tests allow 12, so a skipped
                // or repeated frame falls outside the tolerance.
                rgba[i] = static_cast<std::uint8_t>(20 * k + 10);
                rgba[i + 1] = 128;
                rgba[i + 2] = 64;
                rgba[i + 3] = 255;
            }
            EXPECT_TRUE(writer->Write(rgba));
        }
        // Finish completes the file, so it has to come before anything opens the path.
        EXPECT_TRUE(writer->Finish());
        return path;
    }
    static std::size_t Bytes(Format format) { return engine::StreamingTexture::BytesFor(kWidth, kHeight, format); }

    struct Rgb {
        double r, g, b;
    };
    // The colour of one pixel, from YUV by the limited-range BT.601 matrix the renderer uses.
    static Rgb At(const std::vector<std::uint8_t>& pixels, Format format, int x, int y) {
        // Offsets and pitches come from the same layout the texture uses, so the tests don't
        // assume where a plane starts or how its rows are padded.
        const auto planes = engine::StreamingTexture::PlanesFor(kWidth, kHeight, format);
        if (format == Format::Rgba) {
            const std::uint8_t* p = pixels.data() + planes[0].pitch * static_cast<std::size_t>(y) + x * 4;
            return Rgb{double(p[0]), double(p[1]), double(p[2])};
        }
        auto sample = [&](int i, int sx, int sy) {
            const auto& p = planes[static_cast<std::size_t>(i)];
            return double(pixels[p.offset + p.pitch * static_cast<std::size_t>(sy) + static_cast<std::size_t>(sx)]);
        };
        // Luma 16 is black: a sample of 126 with both chroma samples at 128 gives 1.164 * 110,
        // about 128 in each channel. Chroma is stored at half size, hence x / 2 and y / 2. Results
        // aren't clamped, so they may fall slightly outside 0 to 255.
        const double l = 1.164 * (sample(0, x, y) - 16);
        const double u = sample(1, x / 2, y / 2) - 128, v = sample(2, x / 2, y / 2) - 128;
        return Rgb{l + 1.596 * v, l - 0.392 * u - 0.813 * v, l + 2.017 * u};
    }

    fs::path folder_;
};

// The clip's frames copied into Matroska, its track header claiming width x height; the bytes.
std::string Remux(const std::string& from, const std::string& to, int width, int height) {
    AVFormatContext* in = nullptr;
    AVFormatContext* out = nullptr;
    AVPacket* packet = av_packet_alloc();
    // A failure at any step skips the rest and falls through to the cleanup, so the result is then
    // empty or short. Callers check its size to notice.
    if (avformat_open_input(&in, from.c_str(), nullptr, nullptr) == 0 && avformat_find_stream_info(in, nullptr) >= 0 &&
        avformat_alloc_output_context2(&out, nullptr, "matroska", to.c_str()) >= 0) {
        AVStream* source = in->streams[0];
        AVStream* track = avformat_new_stream(out, nullptr);
        avcodec_parameters_copy(track->codecpar, source->codecpar);
        // The tag belongs to the source container; zero lets the Matroska muxer choose its own.
        track->codecpar->codec_tag = 0;
        track->codecpar->width = width;
        track->codecpar->height = height;
        // This is a request: avformat_write_header may replace it with the muxer's own time base.
        // That's why each packet is rescaled from the source's base to the track's after the
        // header is written.
        track->time_base = source->time_base;
        if (avio_open(&out->pb, to.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(out, nullptr) >= 0) {
            while (av_read_frame(in, packet) >= 0) {
                av_packet_rescale_ts(packet, source->time_base, track->time_base);
                packet->stream_index = 0;
                // Takes over the packet's data and leaves the packet blank, so the same one can be
                // filled again by the next read.
                av_interleaved_write_frame(out, packet);
            }
            av_write_trailer(out);
        }
        // Flushes and closes the output before it is read back below; a null pb, left by a failed
        // open, is accepted.
        avio_closep(&out->pb);
    }
    avformat_free_context(out);
    avformat_close_input(&in);
    av_packet_free(&packet);
    std::ifstream file(to, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A PNG whose header claims width x height of RGB but whose data is a few bytes: what a hostile
// server may send as its video.
std::string HugePng(std::uint32_t width, std::uint32_t height) {
    // PNG stores its numbers with the highest byte first.
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        // The checksum covers the chunk's type and data but not its length. It starts with all
        // bits set and is inverted at the end, as PNG requires.
        std::uint32_t crc = 0xFFFFFFFF;
        for (const char ch : type + data) {
            crc ^= static_cast<std::uint8_t>(ch);
            // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
        return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(~crc);
    };
    // One stored deflate block of zeros (the start of the first rows) in a zlib wrapper.
    const std::string zeros(16, '\0');
    // A stored block gives its length, 16, low byte first and then the complement of that length.
    // The explicit count 3 fixes how many bytes of the literal are used.
    std::string idat = std::string("\x78\x01\x01", 3) + std::string{char(16), char(0), char(~16), char(0xFF)} + zeros;
    // The low half starts at 1 and zero bytes leave it there; the high half adds that 1 for each
    // byte and so reaches 16.
    idat += be32(16u << 16 | 1);   // Adler-32 of 16 zero bytes
    // The length 5 is needed because the literal holds zero bytes, at which a plain C string would
    // end. Together with the two sizes this makes the 13 bytes of an IHDR chunk.
    std::string ihdr = be32(width) + be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", "");
}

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
                // The codec is lossy, so colours are compared within 12 levels, which is still
                // less than the step of 20 between frames.
                EXPECT_NEAR(centre.r, 20 * k + 10, 12) << "loop " << loop << " frame " << k;
                EXPECT_NEAR(centre.g, 128, 12);
                EXPECT_NEAR(centre.b, 64, 12);
                if (format == Format::Rgba) {
                    // Alpha is the fourth byte of a pixel. At the centre (32, 18) the index is (18
                    // * 64 + 32) * 4 + 3 = 4739.
                    EXPECT_EQ(pixels[((kHeight / 2) * kWidth + kWidth / 2) * 4 + 3], 255);
                }
            }
            // Asked twice, because the end must stay the end until Rewind is called.
            EXPECT_FALSE(video->NextFrame(pixels)) << "the end of the clip";
            EXPECT_FALSE(video->NextFrame(pixels));
            ASSERT_TRUE(video->Rewind());
        }
        // Rewound before the end: the first frame, then the second.
        ASSERT_TRUE(video->NextFrame(pixels));
        ASSERT_TRUE(video->NextFrame(pixels));
        ASSERT_TRUE(video->Rewind());
        ASSERT_TRUE(video->NextFrame(pixels));
        EXPECT_NEAR(At(pixels, format, 0, 0).r, 10, 12) << "the first frame again";
        ASSERT_TRUE(video->NextFrame(pixels));
        EXPECT_NEAR(At(pixels, format, 0, 0).r, 30, 12) << "then the second";
        // Two frames into the clip there are more to come, so the refusal can be due to nothing
        // but the buffer being one byte short.
        std::vector<std::uint8_t> tooSmall(Bytes(format) - 1);
        EXPECT_FALSE(video->NextFrame(tooSmall));
    }
}

TEST_F(FfmpegVideoTest, FilesThatAreNotVideosDoNotOpen) {
    const std::string clip = WriteClip("whole.mp4");
    const auto size = fs::file_size(clip);
    std::ifstream in(clip, std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The clip's frames in a container whose track claims 16000 x 16000.
    const std::string huge = Remux(clip, (folder_ / "huge.mkv").string(), 16000, 16000);
    // Remux reports no errors itself; without this check a failed copy would be refused for the
    // wrong reason.
    ASSERT_GT(huge.size(), 1000u);
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;   // part of the reason; null: any
    };
    // The two PNG rows differ in size alone. The 64 x 36 one shows that the codec is refused
    // whatever the size, and the remuxed clip shows that the size is refused even with a codec
    // that plays.
    const std::vector<Case> cases = {
        {"text.mp4", "this is not a video\n", nullptr},
        {"empty.mp4", "", nullptr},
        {"cut.mp4", whole.substr(0, size / 2), nullptr},   // the index is written last, so this half has none
        {"header.mp4", whole.substr(0, 40), nullptr},
        {"noise.mp4", std::string(4096, '\x5a'), nullptr},
        // Refused on the header alone, before a frame is decoded.
        {"huge-picture.mp4", HugePng(16000, 16000), "codec png is not one of the video codecs played"},
        {"picture.mp4", HugePng(64, 36), "codec png is not one of the video codecs played"},
        {"huge-header.mp4", huge, "frame size 16000x16000 out of range"},
    };
    for (const Case& c : cases) {
        const fs::path path = folder_ / c.name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the decoder opens it.
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_FALSE(platform::FfmpegVideoDecoder::Open(path.string(), error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        }
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    std::string error;
    EXPECT_FALSE(platform::FfmpegVideoDecoder::Open((folder_ / "missing.mp4").string(), error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST_F(FfmpegVideoTest, AClipWhoseContainerGivesItsSizePlays) {
    // Matroska states the size in its track header, which is checked before decoding; MP4 leaves
    // an MPEG-4 stream's size to the decoder.
    const std::string clip = (folder_ / "promo.mkv").string();
    // WriteClip runs first and its path goes straight to Remux, which here states the true size.
    ASSERT_GT(Remux(WriteClip("promo.mp4"), clip, kWidth, kHeight).size(), 1000u);
    std::string error;
    auto video = platform::FfmpegVideoDecoder::Open(clip, error);
    ASSERT_TRUE(video) << error;
    EXPECT_EQ(video->Width(), kWidth);
    EXPECT_EQ(video->Height(), kHeight);
    std::vector<std::uint8_t> pixels(Bytes(Format::Yuv420));
    // The cap of 100 ends the loop should the decoder fail to report the end of the clip.
    int frames = 0;
    while (frames < 100 && video->NextFrame(pixels)) ++frames;
    EXPECT_EQ(frames, kFrames);
}

TEST_F(FfmpegVideoTest, DamagedFramesInTheMiddleDoNotStopTheRest) {
    const std::string clip = WriteClip("damaged.mp4");
    std::fstream file(clip, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Scribble over a stretch inside the frame data (past the header boxes, before the index).
    const size_t from = bytes.find("mdat") + 400;
    ASSERT_LT(from + 200, bytes.size());
    // A stream open for both directions needs a seek between reading and writing. Overwriting in
    // place keeps the file's length, so the positions recorded in the index still hold.
    file.seekp(static_cast<std::streamoff>(from));
    file << std::string(200, '\xff');
    // Writes out the buffered bytes, so the decoder sees the damage.
    file.close();

    std::string error;
    auto video = platform::FfmpegVideoDecoder::Open(clip, error);
    ASSERT_TRUE(video) << error;
    std::vector<std::uint8_t> pixels(Bytes(Format::Yuv420));
    int frames = 0;
    while (frames < 100 && video->NextFrame(pixels)) ++frames;
    // How many frames the damage costs depends on the codec, so the count is only bounded: some
    // must come out, and no more than were written.
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, kFrames);
}

}  // namespace

namespace {

TEST_F(FfmpegVideoTest, TheGameOpensVideosThroughTheModuleLoadedOnFirstUse) {
    const std::string clip = WriteClip("promo.mp4");
    platform::FfmpegVideoSource source;
    std::string error;
    // No format is passed, so the source's own choice is what gets checked below.
    auto video = source.Open(clip, error);
    ASSERT_TRUE(video) << error;
    EXPECT_EQ(video->Width(), kWidth);
    EXPECT_EQ(video->PixelFormat(), Format::Yuv420) << "the game hands the renderer YUV frames";
    std::vector<std::uint8_t> pixels(Bytes(Format::Yuv420));
    EXPECT_TRUE(video->NextFrame(pixels));
    // The reason for the failure must come back through the module just as it does from the
    // decoder opened directly.
    EXPECT_FALSE(source.Open((folder_ / "missing.mp4").string(), error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

    // The given folder holds the clip but no module. The clip opened a moment ago, so this failure
    // comes from the search for the library, and a module loaded by the first source must not hide
    // it.
    platform::FfmpegVideoSource nowhere({folder_.string()});
    EXPECT_FALSE(nowhere.Open(clip, error));
    EXPECT_NE(error.find("libcrema-video.so cannot be loaded (not found)"), std::string::npos) << error;
}

}  // namespace
