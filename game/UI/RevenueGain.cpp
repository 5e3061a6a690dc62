#include "game/UI/RevenueGain.h"

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/DigitFormat.h"
#include "game/State/Stages.h"
#include "engine/ui/Text.h"

void RevenueGain::Awake() {
    const CoffeeMachine* machine = GetComponentInParent<CoffeeMachine>();
    if (!machine) return;
    stage_ = machine->resourceType;
    Stages::Of(*scene()).CupPaid.Subscribe<&RevenueGain::OnCupPaid>(this);
    subscribed_ = true;
}

void RevenueGain::Start() { text = GetComponent<engine::Text>(); }

void RevenueGain::OnDestroy() {
    if (subscribed_) Stages::Of(*scene()).CupPaid.Unsubscribe<&RevenueGain::OnCupPaid>(this);
    subscribed_ = false;
}

void RevenueGain::OnCupPaid(ResourceTypes stage, int64_t revenue) {
    if (stage != stage_) return;
    if (!text) text = GetComponent<engine::Text>();
    if (text) text->SetText(DigitFormat::Short(static_cast<double>(revenue)));
}
