#pragma once

namespace scene {

// The four bonus cup templates "CoffeeCups/BonusCup1" ... "BonusCup4": three coffee looks and a
// cake. Each rides like a cup and opens the bonus-cup pop-up when tapped.
class BonusCupTemplates {
public:
    static constexpr int Count = 4;
    static void RegisterAll();
};

}  // namespace scene
