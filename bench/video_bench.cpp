// Cost of one frame of the promotion video on the desktop (FFmpeg, 640 x 360) with the default
// render driver. Two passes over the same clip:
//   whole frame: decode into the streaming texture, then present the window (which uploads it and
//     draws it) and wait for the renderer;
//   upload: decode, then only the texture update, waited for, without drawing or presenting (the
//     window is still presented after each frame, outside the timing, so the driver works as in play).
// A plain program, as it needs a window:
//   xvfb-run -a build/bench/video_bench [FRAMES] [--rgba] [--png FILE]
// --rgba decodes to RGBA on the CPU instead of handing the renderer the decoder's YUV planes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/StreamingTexture.h"
#include "platform/SdlBackend.h"
#include "platform/ffmpeg/FfmpegVideoDecoder.h"

namespace {

using Clock = std::chrono::steady_clock;
using Format = engine::StreamingTexture::Format;

double Ms(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double, std::milli>(to - from).count(); }

void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-24s median %.2f ms  p95 %.2f ms  worst %.2f ms\n", what, ms[ms.size() / 2], ms[ms.size() * 95 / 100],
                ms.back());
}

// The next frame into the texture, from the start again at the end of the clip, as a looping
// player does.
bool Decode(platform::FfmpegVideoDecoder& video, engine::StreamingTexture& texture) {
    if (video.NextFrame(texture.MutablePixels())) return true;
    return video.Rewind() && video.NextFrame(texture.MutablePixels());
}

constexpr int kWarmUp = 10;   // driver and decoder set-up

}  // namespace

int main(int argc, char** argv) {
    int frames = 480;
    const char* png = nullptr;
    Format format = Format::Yuv420;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
            png = argv[++i];
        } else if (std::strcmp(argv[i], "--rgba") == 0) {
            format = Format::Rgba;
        } else {
            frames = std::max(1, std::atoi(argv[i]));
        }
    }
    std::string error;
    auto video = platform::FfmpegVideoDecoder::Open(CREMA_PROMO_CLIP, error, format);
    if (!video) {
        std::fprintf(stderr, "video_bench: %s: %s\n", CREMA_PROMO_CLIP, error.c_str());
        return 1;
    }
    platform::SdlBackend::Options options;
    options.assetDir = CREMA_ASSET_DIR;
    options.width = 540;
    options.height = 960;
    options.vsync = false;
    std::unique_ptr<platform::SdlBackend> backend;
    try {
        backend = std::make_unique<platform::SdlBackend>(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "video_bench: %s\n", e.what());
        return 1;
    }
    auto texture = engine::StreamingTexture::Create(video->Width(), video->Height(), video->PixelFormat());
    engine::DrawList list;
    list.clearColor = engine::Color{0.96f, 0.92f, 0.87f, 1};
    list.canvas = engine::PixelRect{0, 0, 540, 960};
    engine::DrawCommand picture;
    picture.kind = engine::DrawCommand::Kind::Texture;
    picture.texture = texture.get();
    picture.rect = engine::PixelRect{10, 300, 520, 292};   // the pop-up's window, about
    list.commands.push_back(picture);

    std::vector<double> decode, draw, whole;
    for (int f = 0; f < frames + kWarmUp; ++f) {
        const auto start = Clock::now();
        Decode(*video, *texture);
        const auto decoded = Clock::now();
        backend->Present(list);
        backend->WaitForRenderer();
        const auto drawn = Clock::now();
        if (f < kWarmUp) continue;
        decode.push_back(Ms(start, decoded));
        draw.push_back(Ms(decoded, drawn));
        whole.push_back(Ms(start, drawn));
    }

    video->Rewind();
    std::vector<double> upload, decodeUpload;
    for (int f = 0; f < frames + kWarmUp; ++f) {
        const auto start = Clock::now();
        Decode(*video, *texture);
        const auto decoded = Clock::now();
        backend->UploadStreamingTexture(*texture);
        backend->WaitForRenderer();
        const auto uploaded = Clock::now();
        backend->Present(list);
        backend->WaitForRenderer();
        if (f < kWarmUp) continue;
        upload.push_back(Ms(decoded, uploaded));
        decodeUpload.push_back(Ms(start, uploaded));
    }

    std::printf("video_bench: driver %s, %dx%d at %.0f fps, %s, %zu frames a pass\n", backend->RenderDriverName().c_str(),
                video->Width(), video->Height(), video->FrameRate(), format == Format::Rgba ? "RGBA" : "YUV 4:2:0",
                whole.size());
    Report("decode", decode);
    Report("upload + draw + present", draw);
    Report("decode + upload + draw", whole);
    Report("upload", upload);
    Report("decode + upload", decodeUpload);
    if (png && !backend->SaveScreenshot(png, error)) std::fprintf(stderr, "video_bench: %s\n", error.c_str());
    return 0;
}
