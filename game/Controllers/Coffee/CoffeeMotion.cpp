/*
 * Moves a regular cup from the moment it is full until it has left the screen. The Motion task
 * waits for cupIsFull, then on each frame checks two marks: past positionXForNewCup the cup raises
 * CupMovingStarted, which makes the machine create the next cup, and past the right screen edge it
 * has the machine pay. The flags generated and invisible make each happen once. The speed rule and
 * the rush splash are static, so bonus cups use them as well.
 */
#include "game/Controllers/Coffee/CoffeeMotion.h"

#include <cstdint>

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/Coffee/CoffeePouring.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/State/Bonuses.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/Image.h"

void CoffeeMotion::Start() {
    screenRightEdge = engine::CameraProjection::main().ViewportToWorldPoint({1, 0, 0}).x;
    coffeeMachine = GetComponentInParent<CoffeeMachine>();
    animator = GetComponent<engine::Animator>();
    if (animator && coffeeMachine && coffeeMachine->coffeeMachine) {
        // Wraps below the lowest level as the production speed rule does.
        const auto level = static_cast<uint32_t>(coffeeMachine->coffeeMachine->productionLevel);
        const float p = static_cast<float>(static_cast<int32_t>(level - 1u));
        // The animation speeds up with the production level: level 1 plays at 1, level 26 at 25 /
        // 100 * 4 + 1 = 2 and level 101 at 5.
        animator->speed = p / 100.0f * 4.0f + 1.0f;
    }
    motion = StartCoroutine(Motion());
    Events::BoostProduction.Subscribe(this, &CoffeeMotion::SetSpeed);
}

// Without this the event would still hold a cup that no longer exists.
void CoffeeMotion::OnDestroy() { Events::BoostProduction.Unsubscribe(this, &CoffeeMotion::SetSpeed); }

void CoffeeMotion::CupAppeared() {
    cupAppeared = true;
    Events::CupAppeared_Call();
}

void CoffeeMotion::ShowSteam() {
    if (animator) animator->Play("Steam");
}

void CoffeeMotion::FakeAction() {
    // Being full lets Motion start at once, and generated keeps this cup from asking for a new one
    // when it passes the mark.
    cupIsFull = true;
    generated = true;
    if (auto* pouring = gameObject().GetComponentInChildren<CoffeePouring>(true)) {
        if (auto* image = pouring->GetComponent<engine::Image>()) image->SetFillAmount(1);
    }
    // The Animator is looked up here and not read from the field, which Start fills, so the call
    // also works straight after Instantiate.
    if (auto* anim = GetComponent<engine::Animator>()) anim->SetEnabled(false);
}

void CoffeeMotion::StopCoffeeMotion() { motion.Stop(); }

// The form the BoostProduction event calls: it looks up the rush itself, so the speed changes at
// once and not only at the cup's next step.
void CoffeeMotion::SetSpeed() { SetSpeed(Bonuses::Of(*scene()).IsRunning(BonusType::Rush)); }

void CoffeeMotion::SetSpeed(bool rush) {
    // One look through the handle a frame, not one to test it and another to read it.
    const CoffeeMachine* machine = coffeeMachine.Get();
    if (!machine) return;
    const float conveyorSpeed = static_cast<float>(machine->ConveyorSpeed());
    const bool boost = GameController::Instance()->ProductionBoosted();
    // The rule runs again only when one of its three inputs has changed; rideKnown_ forces the
    // first run, when there is nothing to compare with.
    if (!rideKnown_ || conveyorSpeed != rideConveyor_ || rush != rideRush_ || boost != rideBoost_) {
        rideKnown_ = true;
        rideConveyor_ = conveyorSpeed;
        rideRush_ = rush;
        rideBoost_ = boost;
        rideSpeed_ = RideSpeed(conveyorSpeed, rush, boost);
    }
    speed = rideSpeed_;
}

// Rush outranks the production boost, which then only raises the factor. At conveyor speed 3 the
// results are 84 in a rush, 100 with both (135 cut down), 57 with the boost alone and 6 with
// neither. At speed 1 a rush gives 53, its lower limit. The result is a distance per frame.
float CoffeeMotion::RideSpeed(float cs, bool rush, bool boost) {
    auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    if (rush) return clamp((boost ? 45.0f : 28.0f) * cs, 53.0f, 100.0f);
    if (boost) return clamp(19.0f * cs, 0.0f, 85.0f);
    return clamp(2.0f * cs, 0.0f, 45.0f);
}

engine::Task CoffeeMotion::Motion() {
    co_await engine::WaitUntil([this] { return cupIsFull; });
    // Asked every frame: found once, it lives as long as the scene.
    const Bonuses& bonuses = Bonuses::Of(*scene());
    bool firstPass = true;
    bool rush = false;
    for (;;) {
        // The first pass only sets the speed and moves the cup; the marks are tested from the next
        // frame on.
        if (!firstPass) {
            auto& rect = rectTransform();
            if (rect.anchoredPosition.x > positionXForNewCup && !generated) {
                if (coffeeMachine) Events::CupMovingStarted_Call(coffeeMachine->resourceType);
                generated = true;
            }
            if (!invisible && belt_.CupWorldX(rect) > screenRightEdge) {   // a paid cup needs no world position
                if (coffeeMachine) coffeeMachine->GiveRevenue();
                invisible = true;
                scene()->Destroy(gameObject(), 1.0f);
            }
            // Nothing between here and the speed rule can start or end the rush (the splash is a
            // picture, a destroy waits for the frame's end): the rule reuses this answer.
            rush = bonuses.IsRunning(BonusType::Rush);
            FollowRush(*this, rush, TempRushEffect);
        } else {
            rush = bonuses.IsRunning(BonusType::Rush);
        }
        firstPass = false;
        SetSpeed(rush);
        rectTransform().anchoredPosition.x += speed;
        if (engine::Time::timeScale() == 0) {
            co_await engine::WaitWhile([] { return engine::Time::timeScale() == 0; });
        }
        co_await engine::NextFrame{};
    }
}

void CoffeeMotion::FollowRush(engine::Component& cup, bool rush, engine::Handle<engine::GameObject>& splash) {
    if (!rush) {
        if (splash) {
            cup.scene()->Destroy(*splash);
            // The destroyed object goes only at the frame's end, so the handle is cleared by hand
            // to keep a later call from destroying it again or taking it for a live splash.
            splash = nullptr;
        }
        return;
    }
    if (splash) return;
    const engine::GameObject* prefab = engine::Resources::Load(RushSplashPath);
    // The handle stays empty when the template is missing, so the load is tried again at the next
    // call during the rush.
    if (!prefab) return;
    engine::GameObject& made = cup.scene()->Instantiate(*prefab, &cup.gameObject());
    made.SetAsFirstSibling();
    made.transform().SetOffsetMin({0, 0});
    made.transform().SetOffsetMax({0, 0});
    splash = &made;
}
