// Headless frame time of the full floor: all 30 stages open at production, revenue and conveyor
// level 20, with the rush bonus running (and with --boosts the money and speed boosts too). Built
// from the real game scene and stepped on one thread.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/Controllers/Game/GameController.h"
#include "game/UI/Interface.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/Host.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "game/State/FactoryRecord.h"
#include "scene/GameScene.h"

// Prepares a temporary data folder and a host with its services, builds and warms up the game
// scene, then times each Step on its own and prints the spread. The seed is fixed and the clock
// moves only by hand, so game time does not depend on the machine's speed.
int main(int argc, char** argv) {
    int frames = 10000;
    bool boosts = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--boosts") {
            boosts = true;
        } else {
            // Any other argument is the frame count, and the last one wins. atoi gives 0 for text,
            // which becomes 1, so the sorted times are never empty.
            frames = std::max(1, std::atoi(argv[i]));
        }
    }
    bench::TempFolder folder("crema-floor-bench");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene is built.
    std::ofstream(folder.Path() / "CoffeeFactory") << bench::OpenFactoryText(20);
    engine::Host host;
    engine::HostServices::SetDataFolder(folder.Path().string());
    host.Install<engine::LogSink>(std::make_shared<bench::NullLogSink>());
    host.Install<FactoryRecord>(std::make_shared<FactoryRecord>());
    auto store = std::make_shared<engine::KeyValueStore>();
    store->SetFloat("Money", 0);   // not a first launch: the floor gets its pre-placed cups too
    host.Install<engine::KeyValueStore>(store);
    auto clock = std::make_shared<engine::ManualClock>(engine::Clock::UnixEpochTicks + 1'700'000'000LL * engine::Clock::TicksPerSecond);
    host.Install<engine::Clock>(clock);
    engine::Random::Current().Seed(7);

    {
        engine::Scene scene;
        scene::BuildGameScene(scene, {});
        scene.Start();
        // The end lies 1,000,000 seconds ahead, while 10,000 frames move the clock only about 167
        // seconds, so the bonus outlasts the run.
        Interface::Instance()->StartBonusLogic(BonusType::Rush, clock->NowUnixSeconds() + 1'000'000);
        if (boosts) {
            GameController::Instance()->AddRevenueBoostTime(1'000'000);
            GameController::Instance()->AddProductionBoostTime(1'000'000);
        }

        const float dt = 1.0f / 60;
        // These 120 steps are two seconds of scene time; the manual clock stands still meanwhile.
        for (int i = 0; i < 120; ++i) scene.Step(dt);   // reach the steady stream of cups
        std::vector<double> times;
        times.reserve(frames);
        for (int i = 0; i < frames; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            scene.Step(dt);
            auto t1 = std::chrono::steady_clock::now();
            // Moved after t1, so the clock's own work stays out of the sample.
            clock->AdvanceSeconds(dt);
            times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        // Sorting a copy keeps times in frame order for the worst-frame list below.
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        std::printf("frames: %d%s\n", frames, boosts ? " (money and speed boosts running)" : "");
        std::printf("median: %.2f us\n", sorted[sorted.size() / 2]);
        // Multiplying first keeps the integer index exact: 10,000 frames give 9900, and a single
        // frame gives 0, still in range.
        std::printf("p99:    %.2f us\n", sorted[sorted.size() * 99 / 100]);
        std::printf("worst:  %.2f us\n", sorted.back());
        std::printf("live tasks at the end: %zu\n", scene.tasks().LiveTaskCount());
        // The variable only has to exist; its value is not read.
        if (std::getenv("FLOOR_BENCH_WORST")) {
            std::vector<int> order(times.size());
            for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
            // Sorts frame numbers by their time, slowest first, so each line can name its frame;
            // frame 0 is the first after the warm-up.
            std::sort(order.begin(), order.end(), [&](int a, int b) { return times[a] > times[b]; });
            for (int i = 0; i < 15; ++i) std::printf("  frame %d: %.1f us\n", order[i], times[order[i]]);
        }
    }
    return 0;
}
