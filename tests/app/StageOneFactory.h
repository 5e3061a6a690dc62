/*
 * Builds the JSON text of a factory's coffee machine list in memory and returns it, in the same
 * form SoundRunTest writes to data/CoffeeFactory.
 */
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace apptest {

// A factory file with stage 1 open at these levels and the other 29 stages locked.
inline std::string StageOneFactory(int32_t production, int32_t revenue, int32_t conveyor, int32_t reload) {
    // ordered_json keeps the keys in the order written below, where plain json would sort them by
    // name.
    nlohmann::ordered_json machines = nlohmann::ordered_json::array();
    for (int type = 0; type < 30; ++type) {
        // Type 0 is stage 1.
        const bool first = type == 0;
        machines.push_back({{"state", first ? 1 : 0},
                            {"resourceType", type},
                            {"revenueLevel", first ? revenue : 1},
                            {"conveyorLevel", first ? conveyor : 1},
                            {"productionLevel", first ? production : 1},
                            {"reloadLevel", first ? reload : 1}});
    }
    return nlohmann::ordered_json{{"coffeeMachines", machines}}.dump();
}

}  // namespace apptest
