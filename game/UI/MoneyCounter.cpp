#include "UI/MoneyCounter.h"

#include "Controllers/Game/GameController.h"
#include "DigitFormat.h"
#include "engine/ui/Text.h"

void MoneyCounter::Start() { moneyCounter = GetComponent<engine::Text>(); }

void MoneyCounter::Update() {
    moneyCounter->SetText(DigitFormat::Short(static_cast<double>(GameController::Instance()->Money())));
}
