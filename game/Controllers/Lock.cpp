/*
 * Keeps a closed stage's pane in step with the player's level. Start looks up the parts, then both
 * events lead back to CheckState, which rebuilds the whole picture from the current level instead
 * of tracking changes. The needed level comes from the machine above the level offer, so the pane
 * must have that offer.
 */
#include "game/Controllers/Lock.h"

#include <string>

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Controllers/UnlockOffer.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void Lock::Start() {
    myAnimator = GetComponent<engine::Animator>();
    Glass* glass = GetComponentInChildren<Glass>(false);
    _glassImage = glass ? glass->GetComponent<engine::Image>() : nullptr;
    // Both slots are emptied first because the loop fills only an empty one, so the first offer of
    // each kind wins.
    unlockButton = nullptr;
    unlockAdsButton = nullptr;
    for (UnlockOffer* offer : gameObject().GetComponentsInChildren<UnlockOffer>(true)) {
        engine::Handle<UnlockOffer>& slot = offer->kind() == UnlockOffer::Kind::Level ? unlockButton : unlockAdsButton;
        if (!slot) slot = offer;
    }
    CheckState();
    Events::LevelUp.Subscribe(this, &Lock::CheckState);
    Events::StageUnlocked.Subscribe(this, &Lock::CheckState);
    SetStageLabel();
}

void Lock::OnDestroy() {
    Events::LevelUp.Unsubscribe(this, &Lock::CheckState);
    Events::StageUnlocked.Unsubscribe(this, &Lock::CheckState);
}

void Lock::CheckState() {
    const int32_t level = GameController::Instance()->Level();
    const int32_t need = unlockButton->StageMachine().NeedLevelToUnlock;

    // Hiding comes first because ShowButton follows the offer's own conditions and may show
    // nothing; a button from the previous state must not linger.
    unlockButton->gameObject().SetActive(false);
    if (unlockAdsButton) unlockAdsButton->gameObject().SetActive(false);
    ShowInactiveGlass();

    if (level >= need) {
        unlockButton->ShowButton();
        ShowActiveGlass();
        return;
    }
    // A pane without an advert button works with the level button alone.
    if (_showUnlockForAds && unlockAdsButton) unlockAdsButton->ShowButton();
}

void Lock::SetStageLabel() {
    const CoffeeMachine& machine = unlockButton->StageMachine();
    // The label counts stages from 1, so a resource value of 4 reads as "STAGE 5".
    const int32_t stage = static_cast<int32_t>(machine.resourceType) + 1;
    _stageLabel->SetText("STAGE " + std::to_string(stage) + ": LEVEL " + std::to_string(machine.NeedLevelToUnlock) +
                         " TO UNLOCK");
}

void Lock::ShowActiveGlass() {
    _glassImage->sprite = _activeGlass;
    myAnimator->Play("Idle");
}

void Lock::ShowInactiveGlass() { _glassImage->sprite = _inactiveGlass; }
