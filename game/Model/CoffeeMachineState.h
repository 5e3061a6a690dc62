#pragma once
#include <cstdint>

namespace Assets::Scripts::Model {

// A stage only ever goes from Locked to Opened.
enum class CoffeeMachineState : int32_t {
    Locked = 0,
    Opened = 1,
};

}  // namespace Assets::Scripts::Model
