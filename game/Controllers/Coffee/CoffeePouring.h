#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace engine {
class Image;
}
class CoffeeMachine;
class CoffeeMotion;

// Fills the cup's coffee image once the cup has shown up; a tap doubles the speed for a moment.
class CoffeePouring : public engine::ComponentOf<CoffeePouring> {
public:
    float tempSpeedMultiplier = 2;
    float boostDuration = 1;
    engine::Handle<engine::Image> coffeeImage;
    float speed = 0.002f;
    engine::TaskHandle pouring;
    engine::TaskHandle boost;
    bool boosted = false;
    engine::Handle<CoffeeMotion> coffeeMotion;
    engine::Handle<CoffeeMachine> coffeeMachine;
    bool steamGone = false;
    bool showSteam = true;

    void Start() override;
    void OnDestroy() override;

    // The tap boost.
    void UpCoffeeGoal();
    // The fill-speed rule, also run when the production boost starts.
    void SetSpeed();

private:
    engine::Task Pouring();
    engine::Task Boost();
};
