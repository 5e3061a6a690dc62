#pragma once
#include "game/Controllers/Coffee/BeltFrame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

class CoffeeMachine;

// Rides a bonus cup to the right from the moment it is made (it comes full) and pays its
// machine's normal revenue when it passes the right edge of the screen, unless it was tapped
// first. It never counts as a riding cup nor asks for one.
class BonusCupMotion : public engine::ComponentOf<BonusCupMotion> {
public:
    float goalCoffee = 0;
    float goalCoffeeDelta = 0.1f;
    float speed = 1;
    bool cupIsFull = false;
    bool invisible = false;   // paid
    bool generated = false;
    engine::TaskHandle motion;
    bool cupAppeared = false;
    engine::Handle<CoffeeMachine> coffeeMachine;
    float screenRightEdge = 0;
    engine::Handle<engine::GameObject> TempRushEffect;

    void Start() override;

    // Called by the template's appear animation.
    void CupAppeared();
    void StopCoffeeMotion();
    void Move() { goalCoffee += goalCoffeeDelta; }

private:
    // The same rule as a regular riding cup's.
    void SetSpeed(bool rush);
    engine::Task Motion();

    BeltFrame belt_;
};
