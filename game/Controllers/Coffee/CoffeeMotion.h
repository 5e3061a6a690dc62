#pragma once
#include "game/Controllers/Coffee/BeltFrame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace engine {
class Animator;
}
class CoffeeMachine;

// Drives one cup: waits until it is full, then rides it to the right every frame, asks for the
// next cup once past positionXForNewCup and pays when it passes the right edge of the screen.
class CoffeeMotion : public engine::ComponentOf<CoffeeMotion> {
public:
    // The packaged template drawn behind a riding cup during a rush.
    static constexpr const char* RushSplashPath = "Effects/RushSplash";
    float positionXForNewCup = -260;
    float goalCoffee = 0;
    float goalCoffeeDelta = 0.1f;
    float speed = 1;
    bool cupIsFull = false;
    bool invisible = false;
    bool generated = false;
    engine::TaskHandle motion;
    bool cupAppeared = false;
    engine::Handle<CoffeeMachine> coffeeMachine;
    float screenRightEdge = 0;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::GameObject> TempRushEffect;

    void Start() override;
    void OnDestroy() override;

    // Called by the cup's appear animation when the cup is in place.
    void CupAppeared();
    void ShowSteam();
    // Turns a fresh cup into a finished one that rides at once.
    void FakeAction();
    void StopCoffeeMotion();
    // The speed rule, also run when the production boost starts.
    void SetSpeed();
    void Move() { goalCoffee += goalCoffeeDelta; }
    // Belt steps a frame for a cup on a belt of this conveyor speed; bonus cups ride the same.
    static float RideSpeed(float conveyorSpeed, bool rush, bool productionBoosted);
    // The rush's splash on a riding cup: made under the cup while the rush runs, removed once it is
    // over. Bonus cups show the same.
    static void FollowRush(engine::Component& cup, bool rush, engine::Handle<engine::GameObject>& splash);

private:
    void SetSpeed(bool rush);
    engine::Task Motion();

    BeltFrame belt_;
    // The ride speed of the last inputs seen: the rule is redone only when one of them moved.
    bool rideKnown_ = false;
    bool rideRush_ = false;
    bool rideBoost_ = false;
    float rideConveyor_ = 0;
    float rideSpeed_ = 0;
};
