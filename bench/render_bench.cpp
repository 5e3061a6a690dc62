// Frame time of the desktop renderer with a busy screen: 400 pictures and 150 labels a frame.
// A plain program rather than a Google Benchmark fixture: it needs a window and reports the
// median and the worst frame. Pick the renderer with SDL_RENDER_DRIVER, e.g.
//   SDL_RENDER_DRIVER=software xvfb-run -a build/bench/render_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/SdlBackend.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPictures = 400;
constexpr int kTexts = 150;
constexpr int kWarmupFrames = 30;
constexpr int kFrames = 300;

}  // namespace

int main(int argc, char** argv) {
    int frames = kFrames;
    // Zero, negative or non-numeric input becomes one frame, so the sorted samples are never
    // empty.
    if (argc > 1) frames = std::max(1, std::atoi(argv[1]));

    platform::SdlBackend::Options options;
    options.assetDir = CREMA_ASSET_DIR;
    options.width = 540;
    options.height = 960;
    options.vsync = false;   // or the display caps the frame rate
    // The pointer lets construction happen inside the try block while the backend stays usable for
    // the rest of main.
    std::unique_ptr<platform::SdlBackend> backend;
    try {
        backend = std::make_unique<platform::SdlBackend>(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "render_bench: %s\n", e.what());
        return 1;
    }

    const char* const art[] = {"machine", "cup_coffee", "cup_fill", "coin", "icon_production_on",
                               "icon_revenue_off", "steam", "lock", "level_star", "button"};
    const int sizes[] = {24, 32, 40, 48, 64, 80};
    const char* const words[] = {"$12.5k", "Level 7", "x2", "$1.25M", "Upgrade", "45s", "Lv 12", "+$300"};

    // Labels are built once and outlive every frame, because the draw commands hold pointers to
    // these inner vectors; resizing the outer vector later could leave those pointers dangling.
    std::vector<std::vector<engine::TextRun>> labels(kTexts);
    for (int i = 0; i < kTexts; ++i) {
        labels[i] = {{words[i % 8], engine::Color{1, 1, 1, 1}}};
        // Every fifth label, 30 of the 150, has a second run in another colour, so mixed-colour
        // text is drawn too.
        if (i % 5 == 0) labels[i].push_back({" k", engine::Color{0.37f, 0.71f, 0.6f, 1}});
    }

    engine::DrawList list;
    list.clearColor = engine::Color{0.96f, 0.92f, 0.87f, 1};
    list.canvas = engine::PixelRect{0, 0, 540, 960};
    // Everything placed here depends only on the indices and the frame number, so two runs draw
    // the same sequence.
    auto build = [&](int frame) {
        list.Clear();
        for (int i = 0; i < kPictures; ++i) {
            engine::DrawCommand c;
            c.kind = engine::DrawCommand::Kind::Picture;
            c.picture = art[i % 10];
            // The size changes after each group of ten pictures, so every picture name meets every
            // size: 60 pairs, all reached by the first 60 commands.
            const float size = static_cast<float>(sizes[(i / 10) % 6]);
            // Cups ride: positions move every frame, sizes stay, so rasterisations are reused.
            const float x = static_cast<float>((i * 37 + frame * (i % 3)) % 520);
            const float y = static_cast<float>((i * 53) % 940);
            c.rect = engine::PixelRect{x, y, size, size};
            // Each seventh picture is drawn as a partial circle whose fill grows by 0.01 a frame
            // and wraps after 0.99: picture 7 in frame 95 gets 0.02.
            if (i % 7 == 0) {
                c.fill = engine::FillMethod::Radial360;
                c.fillAmount = static_cast<float>((frame + i) % 100) / 100.0f;
            }
            list.commands.push_back(c);
        }
        for (int i = 0; i < kTexts; ++i) {
            engine::DrawCommand c;
            c.kind = engine::DrawCommand::Kind::Text;
            c.runs = &labels[i];
            // Three font sizes take turns: 18, 24 and 30.
            c.fontSize = 18.0f + static_cast<float>(i % 3) * 6.0f;
            c.rect = engine::PixelRect{static_cast<float>((i * 71) % 460), static_cast<float>((i * 97) % 920), 120, 40};
            list.commands.push_back(c);
        }
    };

    // Warm-up frames take the same path as the measured ones, so first-use work such as filling
    // the caches mostly falls outside the samples.
    for (int f = 0; f < kWarmupFrames; ++f) {
        build(f);
        backend->Present(list);
        backend->WaitForRenderer();
    }
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    for (int f = 0; f < frames; ++f) {
        // Numbering continues from the warm-up, so the moving pictures carry on without a jump.
        // The list is built before the timer starts and is not part of the result.
        build(kWarmupFrames + f);
        const auto start = Clock::now();
        backend->Present(list);
        // Waiting inside the timed span counts drawing work that may still be pending when Present
        // returns.
        backend->WaitForRenderer();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : ms) sum += v;
    const auto stats = backend->CacheStats();
    std::printf("render_bench: driver %s, %d frames of %d pictures + %d texts at %dx%d\n",
                backend->RenderDriverName().c_str(), frames, kPictures, kTexts, backend->Width(), backend->Height());
    // With 300 frames the median is index 150, the upper of the two middle samples, and p95 is
    // index 285.
    std::printf("median %.2f ms  worst %.2f ms  mean %.2f ms  p95 %.2f ms\n", sorted[sorted.size() / 2],
                sorted.back(), sum / static_cast<double>(ms.size()), sorted[sorted.size() * 95 / 100]);
    std::printf("cache: %zu pictures, %zu texts, %zu fonts\n", stats.pictures, stats.texts, stats.fonts);
    return 0;
}
