// The full floor drawn by the SDL back end: all 30 stages open at level 20, the floor scrolled
// from top to bottom, one frame = scene step + draw list + present (+ one pixel read back, so the
// GL work is inside the timer). Pick the renderer with SDL_RENDER_DRIVER; run under a display:
//   xvfb-run -a build/bench/floor_render_bench [FRAMES] [banner|promo]
// With "banner" the simulated advert network's banner shows at the bottom, as in the game. With
// "promo" the level-up pop-up is open over the floor and its cross-promotion window plays the
// build's promotional clip.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/Host.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRenderer.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoSource.h"
#include "game/Events/Events.h"
#include "game/MarrowbyMore/Scripts/Shell/MarrowbyMore.h"
#include "platform/FfmpegVideoSource.h"
#include "platform/AdBanner.h"
#include "platform/SdlBackend.h"
#include "platform/SimulatedAdNetwork.h"
#include "game/State/FactoryRecord.h"
#include "scene/GameScene.h"

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(2, std::atoi(argv[1])) : 900;
    const bool banner = argc > 2 && std::string(argv[2]) == "banner";
    const bool promo = argc > 2 && std::string(argv[2]) == "promo";
    engine::Host host;
    host.Install<engine::VideoSource>(std::make_shared<platform::FfmpegVideoSource>());
    bench::TempFolder folder("crema-floor-render");
    std::ofstream(folder.Path() / "CoffeeFactory") << bench::OpenFactoryText(20);
    engine::HostServices::SetDataFolder(folder.Path().string());
    host.Install<engine::LogSink>(std::make_shared<bench::NullLogSink>());
    host.Install<FactoryRecord>(std::make_shared<FactoryRecord>());
    auto store = std::make_shared<engine::KeyValueStore>();
    store->SetFloat("Money", 0);
    host.Install<engine::KeyValueStore>(store);
    host.Install<engine::Clock>(std::make_shared<engine::ManualClock>());
    engine::Random::Current().Seed(3);

    platform::SdlBackend::Options options;
    options.assetDir = CREMA_ASSET_DIR;
    options.vsync = false;
    platform::SdlBackend backend(options);
    engine::CameraProjection::main().SetWindowSize(backend.Width(), backend.Height());
    std::vector<double> times;
    {
        engine::Scene scene;
        std::shared_ptr<platform::SimulatedAdNetwork> network;
        scene::GameSceneOptions sceneOptions;
        if (banner) {
            platform::AdNetworkSettings instant;
            instant.init = 0;
            instant.latency = 0;
            instant.fill = 1;
            network = std::make_shared<platform::SimulatedAdNetwork>(instant, 1);
            network->Attach(scene);
            sceneOptions.floorBottom = platform::AdBanner::ReservedHeight();
        }
        scene::BuildGameScene(scene, sceneOptions);
        engine::UiRenderer renderer;
        engine::DrawList list;
        scene.renderPhase = [&] {
            renderer.Build(scene, list);
            backend.Present(list);
            backend.WaitForRenderer();
        };
        scene.Start();
        auto* scroll = scene.FindObjectOfType<engine::ScrollRect>();
        if (network) {
            network->InitializeSdk();
            scene.Step(1.0f / 60);
            network->CreateBanner("banner", engine::BannerPosition::BottomCenter);
            network->ShowBanner("banner");
        }
        for (int i = 0; i < 60; ++i) scene.Step(1.0f / 60);   // warm the caches at the top
        if (banner && !scene.FindByPath("Canvas/AdBanner")) {
            std::fprintf(stderr, "the banner did not show\n");
            return 1;
        }
        if (promo) {
            // What a played advert leaves on the screen: the pop-up open, the window showing the clip.
            Events::ShowWidget_Call(WidgetType::LevelUp, -1);
            for (int i = 0; i < 30; ++i) scene.Step(1.0f / 60);
            auto* widget = MarrowbyGames::CrossPromo::MarrowbyMore::Instance();
            if (!widget) {
                std::fprintf(stderr, "no cross-promotion window\n");
                return 1;
            }
            widget->VideoPlayerWindow->SetActive(true);
            widget->CrossPromoPlayer->url = CREMA_PROMO_CLIP;
            widget->CrossPromoPlayer->Play();
            if (!widget->CrossPromoPlayer->isPlaying()) {
                std::fprintf(stderr, "the promotional clip does not play\n");
                return 1;
            }
            for (int i = 0; i < 30; ++i) scene.Step(1.0f / 60);
        }
        times.reserve(frames);
        for (int i = 0; i < frames; ++i) {
            scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(i) / static_cast<float>(frames - 1));
            auto t0 = std::chrono::steady_clock::now();
            scene.Step(1.0f / 60);
            auto t1 = std::chrono::steady_clock::now();
            times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("driver: %s, %d frames scrolled top to bottom%s\n", backend.RenderDriverName().c_str(), frames,
                banner ? ", banner shown" : promo ? ", promotional video playing" : "");
    std::printf("median: %.2f ms (%.0f fps)\n", median, 1000.0 / median);
    std::printf("p95:    %.2f ms\n", times[times.size() * 95 / 100]);
    std::printf("worst:  %.2f ms\n", times.back());
    return 0;
}
