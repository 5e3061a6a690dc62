/*
 * Writes the amount of each CupPaid event of the machine's stage into the label. Awake subscribes
 * and OnDestroy unsubscribes, with a non-null stage_ marking a live subscription.
 */
#include "game/UI/RevenueGain.h"

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/DigitFormat.h"
#include "game/State/Stages.h"
#include "engine/ui/Text.h"

void RevenueGain::Awake() {
    const CoffeeMachine* machine = GetComponentInParent<CoffeeMachine>();
    if (!machine) return;
    stage_ = &Stages::Of(*scene()).At(machine->resourceType);
    stage_->CupPaid.Subscribe<&RevenueGain::OnCupPaid>(this);
}

void RevenueGain::Start() { text = GetComponent<engine::Text>(); }

void RevenueGain::OnDestroy() {
    if (stage_) stage_->CupPaid.Unsubscribe<&RevenueGain::OnCupPaid>(this);
    stage_ = nullptr;
}

void RevenueGain::OnCupPaid(int64_t revenue) {
    // The subscription dates from Awake, so a cup may be paid before Start has set the label.
    if (!text) text = GetComponent<engine::Text>();
    if (text) text->SetText(DigitFormat::Short(static_cast<double>(revenue)));
}
