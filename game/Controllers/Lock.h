#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine
class UnlockOffer;

// The lock part of a closed stage: a pane of glass with the stage's label and its unlock buttons,
// kept in step with the player's level.
class Lock : public engine::ComponentOf<Lock> {
public:
    engine::Handle<engine::Text> _stageLabel;
    std::string _activeGlass;     // picture once the level allows the unlock
    std::string _inactiveGlass;   // picture before that
    // The level unlock button: the first level offer among the descendants.
    engine::Handle<UnlockOffer> unlockButton;
    // The advert unlock button, if the pane has one: the first advert offer.
    engine::Handle<UnlockOffer> unlockAdsButton;
    engine::Handle<engine::Image> _glassImage;
    bool _showUnlockForAds = true;
    engine::Handle<engine::Animator> myAnimator;

    void Start() override;
    void OnDestroy() override;

    // Shows the glass and the buttons that fit the current level.
    void CheckState();
    void SetStageLabel();
    void ShowActiveGlass();
    void ShowInactiveGlass();
};

// The open part of a stage, switched on when the stage opens.
class Open : public engine::ComponentOf<Open> {};

// The glass image of a lock part.
class Glass : public engine::ComponentOf<Glass> {};

// The icon image of an upgrade button.
class Icon : public engine::ComponentOf<Icon> {};

// The picture a machine shows for a moment after a production upgrade.
class CoffeeMachineUpgrade : public engine::ComponentOf<CoffeeMachineUpgrade> {};

// Stages open only through the unlock buttons; this one is kept for scenes that bind it.
class UnlockCoffeeMachine : public engine::ComponentOf<UnlockCoffeeMachine> {
public:
    void Unlock() {}
};
