// Plays the real game scene headless with a simple idle player and reports when each stage opens:
// the designer's check on the per-stage table. The player never taps or swipes; every half second
// it levels up when it can, opens every stage it may, and buys the cheapest affordable upgrade.
//   balance_sim [HOURS]   (default 3 hours of play)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/Controllers/Coffee/CoffeeFactory.h"
#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/Controllers/Game/GameController.h"
#include "game/UI/Buttons/CoffeeMachineButton.h"
#include "game/UI/Buttons/UnlockStageButton.h"
#include "game/UI/LevelProgressBar.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "scene/GameScene.h"

namespace {

class NullSink final : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view) override {}
};

bool Clickable(const engine::GameObject& o) {
    const auto* b = o.GetComponent<engine::Button>();
    return b && b->interactable() && o.activeInHierarchy();
}

// Clicks the cheapest affordable upgrade button on the floor; false when none is.
bool BuyCheapest(engine::Scene& scene) {
    engine::Button* best = nullptr;
    double bestCost = 0;
    for (auto* b : scene.Roots()[0]->GetComponentsInChildren<CoffeeMachineButton>(false)) {
        if (!Clickable(b->gameObject()) || !b->coffeeMachine) continue;
        CoffeeMachine& m = *b->coffeeMachine;
        const std::string& name = b->gameObject().name;
        double cost = name == "ProductionUp" ? m.ProductionUpCost()
                      : name == "RevenueUp"  ? m.RevenueUpCost()
                      : name == "ConveyorUp" ? m.ConveyorUpCost()
                                             : m.ReloadUpCost() * 50.0;   // reload pays nothing: last
        if (!best || cost < bestCost) {
            best = b->gameObject().GetComponent<engine::Button>();
            bestCost = cost;
        }
    }
    if (!best) return false;
    best->onClick.Invoke();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const double hours = argc > 1 ? std::atof(argv[1]) : 3.0;
    auto folder = std::filesystem::temp_directory_path() / ("crema-balance-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    engine::HostServices::SetDataFolder(folder.string());
    engine::Log::SetSink(std::make_shared<NullSink>());
    engine::KeyValueStore::Install(std::make_shared<engine::KeyValueStore>());
    engine::Clock::Install(std::make_shared<engine::ManualClock>());
    engine::Random::Current().Seed(1);

    std::vector<double> openedAt(30, -1);
    openedAt[0] = 0;
    {
        engine::Scene scene;
        scene::BuildGameScene(scene, {});
        scene.Start();
        const float dt = 1.0f / 60;
        const long frames = static_cast<long>(hours * 3600 * 60);
        for (long f = 0; f < frames; ++f) {
            scene.Step(dt);
            if (f % 30 != 0) continue;
            if (auto* bar = LevelProgressBar::Instance(); bar && bar->levelUpButton && Clickable(bar->levelUpButton->gameObject())) {
                bar->levelUpButton->onClick.Invoke();
            }
            for (auto* u : scene.Roots()[0]->GetComponentsInChildren<UnlockStageButton>(false)) {
                if (Clickable(u->gameObject())) u->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
            }
            for (int i = 0; i < 8 && BuyCheapest(scene); ++i) {
            }
            for (auto& [type, m] : CoffeeFactory::Instance()->coffeeMachines) {
                int s = static_cast<int>(type);
                if (openedAt[s] < 0 && m->coffeeMachine->state == Assets::Scripts::Model::CoffeeMachineState::Opened) {
                    openedAt[s] = f * dt / 60.0;
                }
            }
        }
        auto* gc = GameController::Instance();
        std::printf("after %.1f h: level %d, money %.0f, total revenue per cup %llu\n", hours, gc->Level(), gc->Money(),
                    static_cast<unsigned long long>(gc->GetTotalRevenue()));
    }
    std::printf("stage  opened after (minutes)\n");
    for (int s = 0; s < 30; ++s) {
        if (openedAt[s] < 0) {
            std::printf("%5d  not yet\n", s + 1);
        } else {
            std::printf("%5d  %.1f\n", s + 1, openedAt[s]);
        }
    }
    CoffeeFactoryLoader::Reset();
    std::filesystem::remove_all(folder);
    return 0;
}
