#pragma once
#include <cstdint>

#include "game/Model/CoffeeMachineState.h"
#include "game/Model/ResourceTypes.h"

namespace Assets::Scripts::Model {

// The saved half of one stage: whether it is open and its four upgrade levels. Machine
// controllers hold this record inside the loaded factory and change it in place.
struct CoffeeMachine {
    CoffeeMachineState state = CoffeeMachineState::Locked;
    ResourceTypes resourceType = ResourceTypes::Resource1;
    int32_t revenueLevel = 1;
    int32_t conveyorLevel = 1;
    int32_t productionLevel = 1;
    int32_t reloadLevel = 1;

    bool operator==(const CoffeeMachine&) const = default;
};

}  // namespace Assets::Scripts::Model
