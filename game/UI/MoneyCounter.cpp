/*
 * Looks up its label once at start, then rewrites it every frame with the controller's money in
 * short form.
 */
#include "game/UI/MoneyCounter.h"

#include "game/Controllers/Game/GameController.h"
#include "game/DigitFormat.h"
#include "engine/ui/Text.h"

void MoneyCounter::Start() { moneyCounter = GetComponent<engine::Text>(); }

void MoneyCounter::Update() {
    moneyCounter->SetText(DigitFormat::Short(static_cast<double>(GameController::Instance()->Money())));
}
