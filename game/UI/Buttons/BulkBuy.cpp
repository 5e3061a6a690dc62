#include "game/UI/Buttons/BulkBuy.h"

#include <algorithm>

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "engine/core/Scene.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"

void BulkBuy::OnDisable() { holding_ = false; }

void BulkBuy::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    holding_ = true;
    held_ = 0;
    nextAt_ = FirstRepeat;
    interval_ = SlowestRepeat;
    repeats_ = 0;
}

void BulkBuy::OnPointerUp(engine::PointerEventData& eventData) {
    // A hold that bought has done what the press meant, and a long press was a look at the tip:
    // either's release is no further click.
    if (holding_ && (repeats_ > 0 || held_ >= LongPress)) eventData.eligibleForClick = false;
    holding_ = false;
}

void BulkBuy::Update() {
    if (!holding_) return;
    held_ += engine::Time::unscaledDeltaTime();
    // A slow frame may owe more than one repeat; never more than ten a second.
    while (held_ >= nextAt_) {
        if (BuyOnce()) ++repeats_;
        interval_ = std::max(FastestRepeat, interval_ * 0.8f);
        nextAt_ += interval_;
    }
}

void BulkBuy::OnPointerClick(engine::PointerEventData& eventData) {
    if (eventData.modifiers & engine::InputEvent::Ctrl) {
        BuyMore(CtrlLimit - 1);
    } else if (eventData.modifiers & engine::InputEvent::Shift) {
        BuyMore(ShiftCount - 1);
    }
}

void BulkBuy::BuyMore(int count) {
    for (int i = 0; i < count; ++i) {
        if (!BuyOnce()) return;
    }
}

bool BulkBuy::BuyOnce() {
    auto* button = GetComponent<engine::Button>();
    if (!button || !button->interactable() || !isActiveAndEnabled()) return false;
    const int64_t before = LevelSum();
    button->onClick.Invoke();
    // A click that bought nothing (the money fell short after all) ends the run of purchases.
    return LevelSum() != before;
}

int64_t BulkBuy::LevelSum() const {
    const CoffeeMachine* machine = GetComponentInParent<CoffeeMachine>();
    if (!machine || !machine->coffeeMachine) return 0;
    const auto& r = *machine->coffeeMachine;
    return int64_t{r.productionLevel} + r.revenueLevel + r.conveyorLevel + r.reloadLevel;
}
