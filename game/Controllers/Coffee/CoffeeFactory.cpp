/*
 * Ties the loaded factory records to the machines found in the scene and answers questions about
 * the opened stages. Awake has to run before Start: it gives each machine it finds a record, and
 * Start switches on those whose record says opened. The totals walk the same list of stages and
 * handles, skip empty handles, and go by the state in the record, not by the controller's own
 * copy.
 */
#include "game/Controllers/Coffee/CoffeeFactory.h"

#include <algorithm>
#include <stdexcept>

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/Controllers/Game/GameController.h"
#include "engine/services/Log.h"

using Assets::Scripts::Model::CoffeeMachineState;
namespace Model = Assets::Scripts::Model;

engine::Handle<CoffeeFactory> CoffeeFactory::instance_;

CoffeeFactory* CoffeeFactory::Instance() { return instance_.Get(); }

void CoffeeFactory::Awake() {
    instance_ = this;
    coffeeFactory = CoffeeFactoryLoader::ReadFile();
    for (CoffeeMachine* m : gameObject().GetComponentsInChildren<CoffeeMachine>(false)) {
        auto& list = coffeeFactory->coffeeMachines;
        auto first = [&] {
            return std::find_if(list.begin(), list.end(), [&](const auto& r) { return r->resourceType == m->resourceType; });
        };
        auto it = first();
        if (it == list.end()) {
            engine::Log::Info("Start Adding new coffee machine");
            auto record = std::make_shared<Model::CoffeeMachine>();
            record->resourceType = m->resourceType;
            list.push_back(record);
            // Searched again because the iterator still holds the old end of the list, not the new
            // record.
            it = first();
            engine::Log::Info("Added new coffee machine");
        }
        m->coffeeMachine = *it;
        // One entry per stage: a second machine of the same stage cannot be held.
        if (!Machine(m->resourceType)) coffeeMachines.emplace_back(m->resourceType, m);
    }
}

void CoffeeFactory::Start() {
    const bool firstLaunch = GameController::Instance()->FirstLaunch();
    for (auto& [type, handle] : coffeeMachines) {
        CoffeeMachine* m = handle.Get();
        if (!m || m->coffeeMachine->state != CoffeeMachineState::Opened) continue;
        m->state = CoffeeMachineState::Opened;
        m->Open();
        m->TurnOn();
        // Has to follow TurnOn, which loads the cup template; without one CreateAction returns at
        // once.
        if (!firstLaunch) m->CreateAction();
    }
    GameController::Instance()->CheckOfflineBonus();
}

void CoffeeFactory::OnDestroy() {
    // A newer factory may hold the slot by now, and must keep it.
    if (instance_.Get() == this) instance_.Reset();
}

// Null stands both for a stage that was not registered and for one whose machine is gone.
CoffeeMachine* CoffeeFactory::Machine(ResourceTypes type) const {
    for (const auto& [t, h] : coffeeMachines) {
        if (t == type) return h.Get();
    }
    return nullptr;
}

uint64_t CoffeeFactory::GetTotalRevenue() const {
    uint64_t total = 0;
    for (const auto& [type, h] : coffeeMachines) {
        const CoffeeMachine* m = h.Get();
        if (m && m->coffeeMachine->state == CoffeeMachineState::Opened) total += static_cast<uint64_t>(m->Revenue());
    }
    return total;
}

int32_t CoffeeFactory::GetLevelToUnlockStage(ResourceTypes Type) const {
    const CoffeeMachine* m = Machine(Type);
    if (!m) throw std::out_of_range("no machine for stage " + ToString(Type));
    return m->NeedLevelToUnlock;
}

// Picks the highest base revenue among the opened stages, whatever order they were opened in: 3,
// 40 and 12 give 40. With none open it is 0.
int64_t CoffeeFactory::GetLastOpenedRevenue() const {
    int64_t best = 0;
    for (const auto& [type, h] : coffeeMachines) {
        const CoffeeMachine* m = h.Get();
        if (m && m->coffeeMachine->state == CoffeeMachineState::Opened) best = std::max<int64_t>(best, m->_baseRevenue);
    }
    return best;
}

// The highest conveyor level in the opened stages' records, not the speed derived from it; 0 with
// none open.
uint64_t CoffeeFactory::GetLastOpenedSpeed() const {
    uint64_t best = 0;
    for (const auto& [type, h] : coffeeMachines) {
        const CoffeeMachine* m = h.Get();
        if (m && m->coffeeMachine->state == CoffeeMachineState::Opened) {
            best = std::max<uint64_t>(best, static_cast<uint64_t>(m->coffeeMachine->conveyorLevel));
        }
    }
    return best;
}
