// Cost of one frame of the promotion video on the desktop: decoding it (FFmpeg, 640 x 360) into
// the streaming texture, then uploading and drawing it with the default render driver. A plain
// program, as it needs a window:
//   xvfb-run -a build/bench/video_bench [FRAMES] [--png FILE]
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
#include "platform/ffmpeg/FfmpegVideoDecoder.h"
#include "platform/SdlBackend.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double, std::milli>(to - from).count(); }

void Report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-22s median %.2f ms  p95 %.2f ms  worst %.2f ms\n", what, ms[ms.size() / 2], ms[ms.size() * 95 / 100],
                ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 480;
    const char* png = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
            png = argv[++i];
        } else {
            frames = std::max(1, std::atoi(argv[i]));
        }
    }
    std::string error;
    auto video = platform::FfmpegVideoDecoder::Open(CREMA_PROMO_CLIP, error);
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
    auto texture = engine::StreamingTexture::Create(video->Width(), video->Height());
    engine::DrawList list;
    list.clearColor = engine::Color{0.96f, 0.92f, 0.87f, 1};
    list.canvas = engine::PixelRect{0, 0, 540, 960};
    engine::DrawCommand picture;
    picture.kind = engine::DrawCommand::Kind::Texture;
    picture.texture = texture.get();
    picture.rect = engine::PixelRect{10, 300, 520, 292};   // the pop-up's window, about
    list.commands.push_back(picture);

    std::vector<double> decode;
    std::vector<double> upload;
    std::vector<double> both;
    for (int f = 0; f < frames; ++f) {
        const auto start = Clock::now();
        if (!video->NextFrame(texture->MutablePixels())) {
            video->Rewind();
            video->NextFrame(texture->MutablePixels());
        }
        const auto decoded = Clock::now();
        backend->Present(list);
        backend->WaitForRenderer();
        const auto drawn = Clock::now();
        if (f < 10) continue;   // warm-up: driver and decoder set-up
        decode.push_back(Ms(start, decoded));
        upload.push_back(Ms(decoded, drawn));
        both.push_back(Ms(start, drawn));
    }
    std::printf("video_bench: driver %s, %dx%d at %.0f fps, %zu frames\n", backend->RenderDriverName().c_str(),
                video->Width(), video->Height(), video->FrameRate(), both.size());
    Report("decode", decode);
    Report("upload + draw", upload);
    Report("decode + upload + draw", both);
    if (png && !backend->SaveScreenshot(png, error)) std::fprintf(stderr, "video_bench: %s\n", error.c_str());
    return 0;
}
