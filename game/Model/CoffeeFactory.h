#pragma once
#include <memory>
#include <vector>

#include "game/Model/CoffeeMachine.h"

namespace Assets::Scripts::Model {

// The whole factory model. Records are shared so that each machine controller can keep its own
// record while the loader writes the list; records are never removed or reordered.
struct CoffeeFactory {
    std::vector<std::shared_ptr<CoffeeMachine>> coffeeMachines;
};

}  // namespace Assets::Scripts::Model
