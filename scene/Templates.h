#pragma once
#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/Coffee/CoffeeMotion.h"
#include "scene/StageTable.h"

namespace scene {

// Packaged templates: the 30 cups "CoffeeCups/Resource1" ..., the bonus cups and the rush effects.
class Templates {
public:
    static constexpr const char* RushLine = CoffeeMachine::RushLinePath;
    static constexpr const char* RushSplash = CoffeeMotion::RushSplashPath;
    // Where a new cup stands on its conveyor, which spans the row right of the machine (centre at
    // canvas x 690): just right of the machine's spout. The next cup is asked for 140 units on.
    static constexpr float CupStartX = -330;
    static constexpr float CupY = 10;
    static constexpr float NextCupX = -190;

    static void RegisterAll();
};

}  // namespace scene
