#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Backend.h"
#include "engine/services/Clock.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "platform/HeadlessBackend.h"
#include "platform/SdlBackend.h"
#include "scene/GameScene.h"

namespace app {

namespace {

std::string TypeText(engine::KeyValueStore::Type t) {
    switch (t) {
        case engine::KeyValueStore::Type::Int: return "int";
        case engine::KeyValueStore::Type::Float: return "float";
        case engine::KeyValueStore::Type::String: return "string";
    }
    return "?";
}

std::string AssetDir() {
    if (const char* env = std::getenv("CREMA_ASSETS")) return env;
    return CREMA_ASSET_DIR;
}

}  // namespace

App::App(Options options) : options_(std::move(options)) {}

App::~App() {
    scene_.reset();   // components unsubscribe before the services go
}

int App::Run() {
    if (options_.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (int rc = Setup(); rc != 0 || options_.dumpPrefs) return rc;
    return Loop();
}

int App::Setup() {
    std::string folder = options_.dataDir.empty() ? engine::HostServices::DefaultDataFolder() : options_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "crema: cannot create the data folder %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    engine::HostServices::SetDataFolder(folder);
    std::shared_ptr<engine::KeyValueStore> store;
    try {
        store = std::make_shared<engine::KeyValueStore>(folder + "/prefs.sqlite");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crema: %s\n", e.what());
        return 1;
    }
    engine::KeyValueStore::Install(store);

    if (options_.dumpPrefs) {
        for (const auto& e : store->Entries()) {
            std::printf("%s\t%s\t%s\n", e.key.c_str(), TypeText(e.type).c_str(), e.text.c_str());
        }
        return 0;
    }

    if (options_.clockTicks) {
        engine::Clock::Install(std::make_shared<engine::ManualClock>(*options_.clockTicks,
                                                                     engine::SystemClock().UtcOffsetSeconds()));
    }
    uint64_t seed = options_.seed ? *options_.seed
                                  : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::Current().Seed(seed);

    try {
        backend_ = MakeBackend();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "crema: %s\n", e.what());
        return 1;
    }
    scene_ = std::make_unique<engine::Scene>();
    scene::GameSceneOptions sceneOptions;
    sceneOptions.backend = backend_.get();
    sceneOptions.assetDir = AssetDir();
    scene::BuildGameScene(*scene_, sceneOptions);
    return 0;
}

std::unique_ptr<engine::Backend> App::MakeBackend() {
    if (options_.headless) {
        return std::make_unique<platform::HeadlessBackend>(options_.windowWidth, options_.windowHeight);
    }
    platform::SdlBackend::Options o;
    o.assetDir = AssetDir();
    o.width = options_.windowWidth;
    o.height = options_.windowHeight;
    return std::make_unique<platform::SdlBackend>(o);
}

int App::Loop() {
    engine::Scene& scene = *scene_;
    auto* manualClock = dynamic_cast<engine::ManualClock*>(&engine::Clock::Current());
    // Automation runs step fixed frames; a played window follows the real clock.
    const bool fixedSteps = !backend_->HasWindow() || options_.frames.has_value() || !options_.input.empty();
    std::vector<engine::InputEvent> events;
    bool quit = false;
    bool paused = false;
    auto last = std::chrono::steady_clock::now();
    scene.Start();
    for (int64_t frame = 0; !quit && (!options_.frames || frame < *options_.frames); ++frame) {
        events.clear();
        backend_->PollEvents(events);
        for (const auto& e : events) {
            using T = engine::InputEvent::Type;
            switch (e.type) {
                case T::Quit: quit = true; break;
                case T::FocusLost:
                    scene.SendApplicationFocus(false);
                    engine::KeyValueStore::Current().Save();
                    break;
                case T::FocusGained: scene.SendApplicationFocus(true); break;
                case T::PauseOn:
                    paused = true;
                    scene.SendApplicationPause(true);
                    engine::KeyValueStore::Current().Save();
                    break;
                case T::PauseOff:
                    paused = false;
                    scene.SendApplicationPause(false);
                    break;
                default: break;
            }
        }
        if (quit) break;
        auto now = std::chrono::steady_clock::now();
        float dt = fixedSteps ? static_cast<float>(options_.frameTime)
                              : std::chrono::duration<float>(now - last).count();
        last = now;
        if (paused && !fixedSteps) continue;   // a minimised window runs no frames
        scene.Step(dt);
        if (manualClock) manualClock->AdvanceSeconds(scene.time().deltaTime);
    }
    Quit();
    return 0;
}

void App::Quit() {
    // As a player leaving: pause, focus lost, then the store is made durable.
    scene_->SendApplicationPause(true);
    scene_->SendApplicationFocus(false);
    engine::KeyValueStore::Current().Save();
}

}  // namespace app
