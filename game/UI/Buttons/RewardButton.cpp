/*
 * Keeps the amount a pop-up sets, shows it shortened, and on a click credits it before requesting
 * the close.
 */
#include "game/UI/Buttons/RewardButton.h"

#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/DigitFormat.h"
#include "game/Sound/SoundEffects.h"
#include "engine/ui/Text.h"

void RewardButton::Start() { moneyText = GetComponentInChildren<engine::Text>(); }

void RewardButton::SetMoney(uint64_t value) {
    money = value;
    moneyText->SetText("+" + DigitFormat::Short(static_cast<double>(money)));
}

void RewardButton::GiveMoney() {
    // Single precision is exact up to 16777216; a reward of 16777217 is credited as 16777216.
    GameController::Instance()->AddMoney(static_cast<float>(money), AddsToTotalEarned());
    SoundEffects::Emit(GameSound::RewardPaid);
    AfterCredit();
    Events::HideWidget_Call();
}
