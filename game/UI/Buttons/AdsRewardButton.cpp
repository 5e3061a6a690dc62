/*
 * Offers a multiplied sum for watching an advert. A click starts WaitingForResponse, which sends
 * the request and sleeps until GetResult has recorded an answer from the event; a good answer
 * credits the money, runs the subclass's AfterCredit and closes the pop-up. SetButtonState follows
 * the GameController's RewardedLoaded flag, both on the loaded event and whenever SetMoney is
 * called.
 */
#include "game/UI/Buttons/AdsRewardButton.h"

#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/DigitFormat.h"
#include "game/Sound/SoundEffects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void AdsRewardButton::Start() {
    moneyText = GetComponentInChildren<engine::Text>();
    button = GetComponent<engine::Button>();
    // Kept while the pop-up is hidden, so a hidden button still follows availability.
    Events::RewardedAdsResult.Subscribe(this, &AdsRewardButton::GetResult);
    Events::RewardedAdsLoaded.Subscribe(this, &AdsRewardButton::SetButtonState);
}

void AdsRewardButton::OnDestroy() {
    Events::RewardedAdsResult.Unsubscribe(this, &AdsRewardButton::GetResult);
    Events::RewardedAdsLoaded.Unsubscribe(this, &AdsRewardButton::SetButtonState);
}

void AdsRewardButton::SetMoney(uint64_t value) {
    SetButtonState();
    // The game's unsigned product: it wraps rather than fail.
    money = value * static_cast<uint64_t>(static_cast<int64_t>(multiplier));
    // The label is made from the multiplied sum that is credited later: 500 with a multiplier of 2
    // gives 1000.
    moneyText->SetText("+" + DigitFormat::Short(static_cast<double>(money)));
}

void AdsRewardButton::SetButtonState() { button->SetInteractable(GameController::Instance()->RewardedLoaded); }

void AdsRewardButton::GetResult(bool result) {
    adsResponse = true;
    adsResult = result;
}

void AdsRewardButton::GiveMoney() { StartCoroutine(WaitingForResponse()); }

engine::Task AdsRewardButton::WaitingForResponse() {
    button->SetInteractable(false);
    // Cleared before the request, so an answer left from earlier cannot end this wait and one that
    // arrives during the call is kept.
    adsResponse = false;
    Events::RewardedAdsRequest_Call();
    co_await engine::WaitUntil([this] { return adsResponse; });
    // No reward: the button stays off until availability is refreshed.
    if (!adsResult) co_return;
    GameController::Instance()->AddMoney(static_cast<float>(money), AddsToTotalEarned());
    SoundEffects::Emit(GameSound::RewardPaid);
    AfterCredit();
    Events::HideWidget_Call();
}
