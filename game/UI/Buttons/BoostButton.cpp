/*
 * Gives boost time for adverts, for the boost that side_ names. A click goes through RequestAdvert
 * to AdvertTask, which waits for GetResult and on success calls Reward: the first length when the
 * boost is off, the second when it runs, after which the button is withdrawn. Separately, Update
 * swaps the hint as the boost starts or ends, and SetButtonState enables the button while an
 * advert is loaded and none is awaited.
 */
#include "game/UI/Buttons/BoostButton.h"

#include <cstdint>
#include <string>

#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Sound/SoundEffects.h"
#include "engine/core/GameObject.h"
#include "engine/services/Clock.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Seconds become whole minutes, cut and not rounded: 300 gives 5 and 90 gives 1. Only the first
// {0} is replaced, and a pattern without one is returned as it is.
std::string Label(const char* pattern, float seconds) {
    std::string text = pattern;
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(static_cast<int64_t>(seconds / 60)));
    return text;
}

}  // namespace

BoostButton::BoostButton(const Side& side, float first, float second)
    : firstBoostTime(first), secondBoostTime(second), side_(&side) {}

void BoostButton::Awake() {
    buttonText = GetComponentInChildren<engine::Text>();
    button = GetComponent<engine::Button>();
    firstBoostText = Label(side_->labelPattern, firstBoostTime);
    secondBoostText = Label(side_->labelPattern, secondBoostTime);
    extendHint_ = Label(side_->extendPattern, secondBoostTime);
    Events::RewardedAdsLoaded.Subscribe(this, &BoostButton::SetButtonState);
    Events::RewardedAdsResult.Subscribe(this, &BoostButton::GetResult);
    TimedBoost& boost = Boost();
    boost.ButtonWithdrawn.Subscribe(this, &BoostButton::SetActiveFalse);
    // The controller's check ran before this button first woke (it sat under a hidden object).
    if (boost.buttonWithdrawn) SetActiveFalse();
}

void BoostButton::Start() {
    KeepFirstHint();
    SetButtonState();
}

void BoostButton::KeepFirstHint() {
    // Kept once only: a later call could find the extension hint in the label and save that as the
    // original.
    if (firstHintKept_ || !hintText) return;
    firstHint_ = hintText->text();
    firstHintKept_ = true;
}

void BoostButton::Update() {
    const GameController* gc = GameController::Instance();
    const bool running = gc && (gc->*side_->boosted)();
    // The label is touched only when the boost's state differs from the hint shown, not on every
    // frame.
    if (running == extendShown_) return;
    if (running) {
        SetSecondBoostText();
    } else {
        SetFirstBoostText();
    }
}

void BoostButton::SetFirstBoostText() {
    KeepFirstHint();
    extendShown_ = false;
    if (hintText) hintText->SetText(firstHint_);
}

void BoostButton::SetSecondBoostText() {
    KeepFirstHint();
    extendShown_ = true;
    if (hintText) hintText->SetText(extendHint_);
}

void BoostButton::OnDestroy() {
    Events::RewardedAdsLoaded.Unsubscribe(this, &BoostButton::SetButtonState);
    Events::RewardedAdsResult.Unsubscribe(this, &BoostButton::GetResult);
    // Boost dereferences the scene, so it is not called when there is none.
    if (scene()) Boost().ButtonWithdrawn.Unsubscribe(this, &BoostButton::SetActiveFalse);
}

TimedBoost& BoostButton::Boost() const { return TimedBoosts::Of(*scene()).*side_->boost; }

void BoostButton::SetActiveTrue() {
    // Without this a button that wakes later would hide itself again in Awake.
    Boost().buttonWithdrawn = false;
    gameObject().SetActive(true);
    SetButtonState();
}

void BoostButton::SetActiveFalse() { gameObject().SetActive(false); }

void BoostButton::EnableButton() {
    if (button) button->SetInteractable(true);
    if (buttonText) buttonText->SetColor(_onTextColor);
}

void BoostButton::DisableButton() {
    if (button) button->SetInteractable(false);
    if (buttonText) buttonText->SetColor(_offTextColor);
}

void BoostButton::SetButtonState() {
    // While an advert is awaited a second click would be granted by the same result; once its
    // answer is in, the task only has the reward left to hand out.
    const bool awaiting = _advert.IsRunning() && !adsResponse;
    if (GameController::Instance()->RewardedLoaded && !awaiting) {
        EnableButton();
    } else {
        DisableButton();
    }
}

void BoostButton::GetResult(bool result) {
    adsResponse = true;
    adsResult = result;
}

void BoostButton::RequestAdvert() {
    if (_advert.IsRunning()) return;
    const engine::TaskHandle started = StartCoroutine(AdvertTask());
    // AdvertTask empties _advert once it is answered, so a task that has already ended must not be
    // stored over that.
    if (started.IsRunning()) _advert = started;
}

engine::Task BoostButton::AdvertTask() {
    DisableButton();
    // Lowered ahead of the request, because the answer may come while the request is still being
    // made.
    adsResponse = false;
    Events::RewardedAdsRequest_Call();
    co_await engine::WaitUntil([this] { return adsResponse; });
    _advert = {};
    // Clickable again only when the advert side says an advert is loaded.
    if (adsResult) Reward();
}

void BoostButton::Reward() {
    GameController& gc = *GameController::Instance();
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    // The state is read when the reward is due and not at the click, so a boost that ran out
    // during the advert starts afresh with the first length.
    if ((gc.*side_->boosted)()) {
        (gc.*side_->addTime)(secondBoostTime);
        SetActiveFalse();
        store.SetInt(ToString(side_->secondKey), 1);
    } else {
        // The timer measures its ring from this start.
        store.SetString(ToString(side_->startKey), std::to_string(engine::Clock::Current().NowLocalTicks()));
        (gc.*side_->addTime)(firstBoostTime);
    }
    SoundEffects::Emit(GameSound::BonusStarted);
}
