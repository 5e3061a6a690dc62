#pragma once
#include <array>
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
    // Handler of CupMovingStarted for every machine: only the machines of the cup's stage make a
    // cup, so the others are not called at all.
    void CupMovingStarted(ResourceTypes type);

    static engine::Handle<CoffeeFactory> instance_;
    // Every machine found at Awake, by stage, in hierarchy order (the order they would subscribe in).
    std::array<std::vector<engine::Handle<CoffeeMachine>>, ResourceTypesCount> machinesByStage_;
};
