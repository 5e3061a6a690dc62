#pragma once
#include "game/Controllers/UnlockOffer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class CoffeeMachine;
class Lock;

// Opens a locked stage early once the player has watched the stage's number of rewarded adverts;
// shows "watched/needed".
class UnlockStageForAdsButton : public engine::ComponentOf<UnlockStageForAdsButton, UnlockOffer> {
public:
    UnlockStageForAdsButton() : ComponentOf(Kind::Advert) {}

    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> count;
    engine::Handle<CoffeeMachine> coffeeMachine;
    bool adsResponse = false;
    bool adsResult = false;
    engine::Handle<Lock> _lock;
    // False while an advert this button asked for is outstanding.
    bool canWatchAd = true;

    void Start() override;
    void OnDestroy() override;

    // Called by the lock after it has hidden its buttons: shows this one when the stage before is
    // open and the level has reached that stage's unlock level.
    void ShowButton() override;
    // Handler of RewardedAdsLoaded: clickable with an advert loaded, and the count text.
    void SetButtonState();
    // Click.
    void UnlockStage();
    // Handler of RewardedAdsResult.
    void GetResult(bool result);

private:
    engine::Task WaitingForResponse();
    void Finish();
    void Reward();
    void CheckAdsCount();
    void LoadReferences();
    CoffeeMachine* Machine();
    Lock* LockPart();

    engine::TaskHandle _waiting;
    bool _subscribed = false;
};
