/*
 * Raises a cup's fill a little each frame until it reaches 1, then marks the cup full and raises
 * the filled event. Start launches the coroutine, which holds off until the cup has appeared and
 * then reads speed afresh each frame, so SetSpeed and the tap boost take effect in mid-pour.
 */
#include "game/Controllers/Coffee/CoffeePouring.h"

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/Coffee/CoffeeMotion.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/State/Bonuses.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"

void CoffeePouring::Start() {
    coffeeMachine = GetComponentInParent<CoffeeMachine>();
    coffeeMotion = GetComponentInParent<CoffeeMotion>();
    coffeeImage = GetComponent<engine::Image>();
    pouring = StartCoroutine(Pouring());
    Events::BoostProduction.Subscribe(this, &CoffeePouring::SetSpeed);
}

void CoffeePouring::OnDestroy() { Events::BoostProduction.Unsubscribe(this, &CoffeePouring::SetSpeed); }

void CoffeePouring::SetSpeed() {
    if (!coffeeMachine) return;
    const bool rush = Bonuses::Of(*scene()).IsRunning(BonusType::Rush);
    const bool boosted = GameController::Instance()->ProductionBoosted();
    // The two parts add up rather than multiply: with neither running the factor is 1 + 1 = 2, so
    // a production speed of 1 gives 2 / 400 = 0.005 a frame, about 200 frames a cup.
    const float factor = (rush ? 18.0f : 1.0f) + (boosted ? 1.8f : 1.0f);
    speed = factor * static_cast<float>(coffeeMachine->ProductionSpeed()) / 400.0f;
}

engine::Task CoffeePouring::Pouring() {
    co_await engine::WaitUntil([this] { return coffeeMotion && coffeeMotion->cupAppeared; });
    SetSpeed();
    for (;;) {
        if (coffeeImage->fillAmount() >= 1.0f) {
            coffeeMotion->cupIsFull = true;
            Events::CupFilled_Call();
            co_return;
        }
        const float step = speed < 0 ? 0 : (speed > 1 ? 1 : speed);
        coffeeImage->SetFillAmount(coffeeImage->fillAmount() + step);
        if (coffeeImage->fillAmount() > 0.5f && !steamGone) {
            steamGone = true;
            if (showSteam) coffeeMotion->ShowSteam();
        }
        // Frames still come while the time scale is 0, so without this wait the cup would go on
        // filling.
        if (engine::Time::timeScale() == 0) {
            co_await engine::WaitWhile([] { return engine::Time::timeScale() == 0; });
        }
        co_await engine::NextFrame{};
    }
}

void CoffeePouring::UpCoffeeGoal() {
    if (boosted) return;
    boosted = true;
    boost = StartCoroutine(Boost());
}

engine::Task CoffeePouring::Boost() {
    speed *= tempSpeedMultiplier;
    co_await engine::WaitForSeconds(boostDuration);
    // Recomputed from the rule rather than divided back, so a production boost begun meanwhile is
    // kept.
    SetSpeed();
    boosted = false;
}
