/*
 * Registers a hook that the scene dump calls with a component and a JSON object to fill. The hook
 * tries a chain of dynamic_casts and the first match writes its values under a key of its own,
 * such as "machine" or "cup"; a component of another type adds nothing. Components are read
 * through const pointers, so a dump does not change the game.
 */
#include "scene/GameDumpFields.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/Coffee/CoffeeMotion.h"
#include "game/Controllers/Game/GameController.h"
#include "game/UI/Buttons/BonusCoffeeButton.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SceneDump.h"

namespace scene {

void GameDumpFields::Install(engine::Scene& scene) {
    // A mark among the scene's locals: a scene built twice gets the fields once.
    static const char key = 0;
    // The address of key is the identifier, not its value: being static, it is the same on every
    // call, while the mark itself belongs to one scene. A second scene therefore still gets its
    // own hook.
    if (scene.FindLocal<bool>(&key)) return;
    scene.Local<bool>(&key, [] { return std::make_shared<bool>(true); });
    engine::SceneDump::AddHook(scene, [](const engine::Component& c, nlohmann::json& o) {
        if (const auto* m = dynamic_cast<const CoffeeMachine*>(&c)) {
            nlohmann::json j = {{"productionSpeed", m->ProductionSpeed()}, {"revenue", m->Revenue()},
                                {"conveyorSpeed", m->ConveyorSpeed()},     {"reloadSpeed", m->ReloadSpeed()},
                                {"reloading", m->reloading},               {"swipeBoost", m->conveyorBoost.IsRunning()}};
            // Without a coffeeMachine record the "state" and "levels" keys are absent, so a reader
            // of the dump must test for them. The levels go by position: production, revenue,
            // conveyor, reload.
            if (m->coffeeMachine) {
                j["state"] = static_cast<int>(m->coffeeMachine->state);
                j["levels"] = {m->coffeeMachine->productionLevel, m->coffeeMachine->revenueLevel,
                               m->coffeeMachine->conveyorLevel, m->coffeeMachine->reloadLevel};
            }
            o["machine"] = std::move(j);
        } else if (const auto* cup = dynamic_cast<const CoffeeMotion*>(&c)) {
            o["cup"] = {{"appeared", cup->cupAppeared}, {"full", cup->cupIsFull}, {"paid", cup->invisible}, {"speed", cup->speed}};
        } else if (const auto* gc = dynamic_cast<const GameController*>(&c)) {
            o["game"] = {{"money", gc->Money()}, {"level", gc->Level()}, {"totallyEarned", gc->TotallyEarned()},
                         {"openedStages", gc->OpenedStagesCount}, {"cupsCount", gc->CupsCount()},
                         {"nextRandomCup", gc->nextRandomCup}};
            // These four must follow the assignment above, which replaces the whole "game" object
            // and would drop keys added earlier.
            o["game"]["revenueBoosted"] = gc->RevenueBoosted();
            o["game"]["productionBoosted"] = gc->ProductionBoosted();
            o["game"]["revenueBoostEnd"] = gc->RevenueBoostEnd();
            o["game"]["productionBoostEnd"] = gc->ProductionBoostEnd();
        } else if (const auto* bonus = dynamic_cast<const BonusCoffeeButton*>(&c)) {
            o["bonusCup"] = bonus->TypeBonusCup;
        } else if (const auto* scroll = dynamic_cast<const engine::ScrollRect*>(&c)) {
            o["scroll"] = {{"vertical", scroll->vertical}, {"position", scroll->verticalNormalizedPosition()}};
        }
    });
}

}  // namespace scene
