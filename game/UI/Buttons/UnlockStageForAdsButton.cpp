#include "game/UI/Buttons/UnlockStageForAdsButton.h"

#include <exception>
#include <string>

#include "game/AdsController.h"
#include "game/Controllers/Coffee/CoffeeFactory.h"
#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Controllers/Lock.h"
#include "game/State/UnlockAdverts.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/SavePolicy.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using Assets::Scripts::Model::CoffeeMachineState;

namespace {

std::string Flag(bool value) { return value ? "True" : "False"; }

// Index of a stage's counters; -1 when the counters do not reach it.
int CounterIndex(const UnlockAdverts& game, ResourceTypes type) {
    const int r = static_cast<int>(type);
    if (r < 0 || static_cast<size_t>(r) >= game.watchedAdsForStageUnlock.size() ||
        static_cast<size_t>(r) >= game.neededAdsForStageUnlock.size())
        return -1;
    return r;
}

}  // namespace

void UnlockStageForAdsButton::Start() {
    LoadReferences();
    Events::RewardedAdsResult.Subscribe(this, &UnlockStageForAdsButton::GetResult);
    Events::RewardedAdsLoaded.Subscribe(this, &UnlockStageForAdsButton::SetButtonState);
    _subscribed = true;
}

void UnlockStageForAdsButton::OnDestroy() {
    // A button that never started has subscribed to nothing.
    if (!_subscribed) return;
    Events::RewardedAdsResult.Unsubscribe(this, &UnlockStageForAdsButton::GetResult);
    Events::RewardedAdsLoaded.Unsubscribe(this, &UnlockStageForAdsButton::SetButtonState);
}

// ShowButton and SetButtonState may be called before Start has run, so each lookup is also made on
// demand elsewhere and skipped here when already filled.
void UnlockStageForAdsButton::LoadReferences() {
    if (!button) button = GetComponent<engine::Button>();
    if (!count) count = GetComponentInChildren<engine::Text>(true);
    Machine();
    LockPart();
}

// Null when no machine stands above the button; callers have to test the result.
CoffeeMachine* UnlockStageForAdsButton::Machine() {
    if (!coffeeMachine) coffeeMachine = GetComponentInParent<CoffeeMachine>();
    return coffeeMachine.Get();
}

Lock* UnlockStageForAdsButton::LockPart() {
    if (!_lock) _lock = GetComponentInParent<Lock>();
    return _lock.Get();
}

// Each early return leaves the button hidden, as the lock left it; it is activated only after all
// the checks have passed.
void UnlockStageForAdsButton::ShowButton() {
    CoffeeMachine* machine = Machine();
    CoffeeFactory* factory = CoffeeFactory::Instance();
    if (!machine || !factory) return;
    const auto previous = static_cast<ResourceTypes>(static_cast<int32_t>(machine->resourceType) - 1);
    const CoffeeMachine* before = factory->Machine(previous);
    // The first stage has none before it and is never locked; a scene without it offers nothing.
    if (!before) return;
    // The level is compared with the unlock level of the stage before, not with that of this
    // button's own stage.
    if (GameController::Instance()->Level() < before->NeedLevelToUnlock) return;
    if (!before->coffeeMachine || before->coffeeMachine->state != CoffeeMachineState::Opened) return;
    gameObject().SetActive(true);
    SetButtonState();
    LockPart();
}

void UnlockStageForAdsButton::SetButtonState() {
    if (!button) button = GetComponent<engine::Button>();
    if (GameController::Instance()->RewardedLoaded || engine::HostServices::DeveloperMode()) {
        if (button) button->SetInteractable(true);
        if (Lock* lock = LockPart()) lock->ShowActiveGlass();
    }
    if (!count) count = GetComponentInChildren<engine::Text>(true);
    const UnlockAdverts& game = UnlockAdverts::Of(*scene());
    const CoffeeMachine* machine = Machine();
    const int r = machine ? CounterIndex(game, machine->resourceType) : -1;
    if (count && r >= 0) {
        count->SetText(std::to_string(game.watchedAdsForStageUnlock[static_cast<size_t>(r)]) + "/" +
                       std::to_string(game.neededAdsForStageUnlock[static_cast<size_t>(r)]));
    }
}

void UnlockStageForAdsButton::UnlockStage() {
    if (Lock* lock = LockPart()) lock->ShowInactiveGlass();
    // A click while waiting starts a task that ends at once; the waiting one stays the one to watch.
    engine::TaskHandle task = StartCoroutine(WaitingForResponse());
    if (task.IsRunning()) _waiting = task;
}

engine::Task UnlockStageForAdsButton::WaitingForResponse() {
    engine::Log::Info(Flag(canWatchAd) + " : " + Flag(adsResponse) + " : " + Flag(adsResult));
    const AdsController* ads = AdsController::Instance();
    if (!canWatchAd || !ads || !ads->IsRewardedReady()) co_return;
    canWatchAd = false;
    // Cleared before the request, since a true value left by an earlier advert would end the new
    // wait at once.
    adsResponse = false;
    Events::RewardedAdsRequest_Call();
    co_await engine::WaitUntil([this] { return adsResponse; });
    Finish();
}

// When this button has no request out, canWatchAd is true and an answer only updates the two
// flags, without any reward.
void UnlockStageForAdsButton::GetResult(bool result) {
    adsResponse = true;
    adsResult = result;
    // The lock hides this button on every level-up and unlock, which stops its wait: the answer
    // to its request is then taken here, so the reward is not lost and the button not stuck.
    if (!canWatchAd && !_waiting.IsRunning()) Finish();
}

// Without a reward the count stays as it was and the button simply accepts clicks again.
void UnlockStageForAdsButton::Finish() {
    engine::Log::Info("Ad WATCHED! " + Flag(adsResult));
    if (adsResult) Reward();
    canWatchAd = true;
}

void UnlockStageForAdsButton::Reward() {
    canWatchAd = true;
    CoffeeMachine* machine = Machine();
    if (!machine) {
        engine::Log::Error("UnlockStageForAdsButton: no machine above the button; the advert counts for nothing");
        return;
    }
    GameController::Instance()->AddAdsForUnlock(machine->resourceType);
    // The player paid with their time: a crash right after the advert must not lose the count.
    try {
        // Through the host's save policy: a full disk is logged there and retried, never thrown here.
        engine::SavePolicy::Current().Commit();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("UnlockStageForAdsButton: the store could not be saved: ") + e.what());
    }
    CheckAdsCount();
}

void UnlockStageForAdsButton::CheckAdsCount() {
    const UnlockAdverts& game = UnlockAdverts::Of(*scene());
    CoffeeMachine* machine = Machine();
    const int r = machine ? CounterIndex(game, machine->resourceType) : -1;
    if (r < 0) return;
    if (game.watchedAdsForStageUnlock[static_cast<size_t>(r)] == game.neededAdsForStageUnlock[static_cast<size_t>(r)]) {
        machine->Unlock();
    } else {
        SetButtonState();
    }
}
