#pragma once
#include "engine/core/Component.h"

class CoffeeMachine;

// A button of a stage's lock part that offers to open the stage: the level unlock button or the
// advert one. The lock hides its offers and shows the one that the level allows; how an offer
// shows itself, and when it can be clicked, is the button's own business.
class UnlockOffer : public engine::ComponentOf<UnlockOffer> {
public:
    enum class Kind { Level, Advert };

    Kind kind() const { return kind_; }
    // Shows the offer, under the offer's own conditions. Called after the lock has hidden it.
    virtual void ShowButton() {}
    // The machine of the offer's stage, the nearest above it. Throws engine::NullReferenceError
    // when the offer is not under a machine.
    virtual CoffeeMachine& StageMachine();

protected:
    explicit UnlockOffer(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
};
