/*
 * Moves a bonus cup along the belt frame by frame, sharing the speed rule and the rush splash with
 * CoffeeMotion. Start finds the screen edge and the machine, then launches the Motion task, which
 * sets the speed, steps the cup, waits a frame and tests the edge. StopCoffeeMotion ends that
 * task, after which the cup neither moves nor pays.
 */
#include "game/Controllers/Coffee/BonusCupMotion.h"

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/Coffee/CoffeeMotion.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/State/Bonuses.h"
#include "engine/core/Scene.h"
#include "engine/ui/CameraProjection.h"

void BonusCupMotion::Start() {
    screenRightEdge = engine::CameraProjection::main().ViewportToWorldPoint({1, 0, 0}).x;
    coffeeMachine = GetComponentInParent<CoffeeMachine>();
    motion = StartCoroutine(Motion());
}

void BonusCupMotion::CupAppeared() {
    cupAppeared = true;
    Events::CupAppeared_Call();
}

void BonusCupMotion::StopCoffeeMotion() { motion.Stop(); }

void BonusCupMotion::SetSpeed(bool rush) {
    // Without a machine the cup keeps the speed it had, which is 1 to begin with.
    if (!coffeeMachine) return;
    speed = CoffeeMotion::RideSpeed(static_cast<float>(coffeeMachine->ConveyorSpeed()), rush,
                                    GameController::Instance()->ProductionBoosted());
}

engine::Task BonusCupMotion::Motion() {
    // Asked every frame: found once, it lives as long as the scene.
    const Bonuses& bonuses = Bonuses::Of(*scene());
    for (;;) {
        SetSpeed(bonuses.IsRunning(BonusType::Rush));
        rectTransform().anchoredPosition.x += speed;
        if (engine::Time::timeScale() == 0) co_await engine::WaitWhile([] { return engine::Time::timeScale() == 0; });
        co_await engine::NextFrame{};
        // The invisible flag lets the payment and the delayed destroy happen once, although the
        // cup rides on until it is destroyed.
        if (!invisible && belt_.CupWorldX(rectTransform()) > screenRightEdge) {
            if (coffeeMachine) coffeeMachine->GiveRevenue();
            invisible = true;
            scene()->Destroy(gameObject(), 1.0f);
        }
        CoffeeMotion::FollowRush(*this, bonuses.IsRunning(BonusType::Rush), TempRushEffect);
    }
}
