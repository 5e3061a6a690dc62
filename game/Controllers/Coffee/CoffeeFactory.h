#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/Model/CoffeeFactory.h"
#include "game/Model/ResourceTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class CoffeeMachine;

// The floor controller: loads the factory model, binds every machine to its record, switches the
// opened stages on before the first frame and answers questions about the floor.
class CoffeeFactory : public engine::ComponentOf<CoffeeFactory> {
public:
    std::shared_ptr<Assets::Scripts::Model::CoffeeFactory> coffeeFactory;
    // Stage -> machine controller, in insertion order.
    std::vector<std::pair<ResourceTypes, engine::Handle<CoffeeMachine>>> coffeeMachines;

    static CoffeeFactory* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    uint64_t GetTotalRevenue() const;
    int32_t GetLevelToUnlockStage(ResourceTypes Type) const;
    int64_t GetLastOpenedRevenue() const;
    uint64_t GetLastOpenedSpeed() const;

    // The machine controller of a stage, or null.
    CoffeeMachine* Machine(ResourceTypes type) const;

private:
    static engine::Handle<CoffeeFactory> instance_;
};
