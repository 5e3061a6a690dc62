#include "game/UI/Buttons/CoffeeMachineButton.h"

#include <stdexcept>

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Controllers/Lock.h"
#include "game/State/Stages.h"
#include "game/State/Wallet.h"
#include "game/UI/Buttons/PulsingButton.h"
#include "engine/core/NullReferenceError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void CoffeeMachineButton::Awake() {
    // Subscribed once, as its machine is found: the button refreshes whenever the machine turns on.
    const CoffeeMachine* machine = GetComponentInParent<CoffeeMachine>();
    if (!machine) return;
    turnOnHeard_ = &Stages::Of(*scene()).At(machine->resourceType);
    turnOnHeard_->TurnedOn.Subscribe<&CoffeeMachineButton::OnMachineTurnedOn>(this);
}

void CoffeeMachineButton::OnMachineTurnedOn() {
    LoadReferences();
    UpdateCost();
    UpdateValue();
    CheckState();
}

void CoffeeMachineButton::Start() { Bind(); }

void CoffeeMachineButton::OnEnable() { Bind(); }

void CoffeeMachineButton::OnDestroy() {
    Events::MoneyChanged.Unsubscribe<&CoffeeMachineButton::OnMoneyChanged>(this);
    if (turnOnHeard_) turnOnHeard_->TurnedOn.Unsubscribe<&CoffeeMachineButton::OnMachineTurnedOn>(this);
    turnOnHeard_ = nullptr;
}

// One subscription however often the button is enabled.
void CoffeeMachineButton::Bind() {
    LoadReferences();
    lookShown_ = Look::None;
    stale_ = true;
    Events::MoneyChanged.Unsubscribe<&CoffeeMachineButton::OnMoneyChanged>(this);
    Events::MoneyChanged.Subscribe<&CoffeeMachineButton::OnMoneyChanged>(this);
}

void CoffeeMachineButton::OnMoneyChanged() {
    if (!stale_ && wallet_->priceRevision == seenRevision_ && (payable_ && wallet_->money >= affordAt_) == affordable_) {
        return;
    }
    CheckState();
}

void CoffeeMachineButton::Remember(bool payable, float affordAt, bool affordable) {
    payable_ = payable;
    affordAt_ = affordAt;
    affordable_ = affordable;
    if (wallet_) seenRevision_ = wallet_->priceRevision;
    stale_ = false;   // after the look: its pulse change marked the button stale
}

void CoffeeMachineButton::LoadReferences() {
    coffeeMachine = GetComponentInParent<CoffeeMachine>();
    wallet_ = &Wallet::Of(*scene());
    button = GetComponent<engine::Button>();
    cost = GetComponentInChildren<engine::Text>(true);
    Icon* marker = GetComponentInChildren<Icon>(true);
    icon = marker ? marker->GetComponent<engine::Image>() : nullptr;
    _pulsingButton = GetComponent<PulsingButton>();
    // A pulse started or ended by anyone else (or by switching the button off) changes what the
    // next re-check has to put right.
    if (PulsingButton* pulse = _pulsingButton.Get()) {
        pulse->onPulseChanged = [self = engine::Handle<CoffeeMachineButton>(this)] {
            if (CoffeeMachineButton* b = self.Get()) b->Invalidate();
        };
    }
    stale_ = true;
}

void CoffeeMachineButton::SetParameters() {
    UpdateCost();
    UpdateValue();
    CheckState();
}

void CoffeeMachineButton::UpdateCost() { throw std::logic_error("not implemented"); }
void CoffeeMachineButton::UpdateValue() { throw std::logic_error("not implemented"); }
void CoffeeMachineButton::CheckState() { throw std::logic_error("not implemented"); }
CoffeeMachineButton::Improvement CoffeeMachineButton::NextImprovement() const { throw std::logic_error("not implemented"); }

bool CoffeeMachineButton::CanAfford(int64_t price) const {
    // A price that is not positive cannot be paid (the machine refuses it), so it never looks affordable.
    const Wallet& wallet = wallet_ ? *wallet_ : Wallet::Of(*scene());
    return price > 0 && wallet.money >= static_cast<float>(price);
}

const Assets::Scripts::Model::CoffeeMachine& CoffeeMachineButton::Record() const {
    if (!coffeeMachine->coffeeMachine) throw engine::NullReferenceError("the machine has no record of its stage");
    return *coffeeMachine->coffeeMachine;
}

void CoffeeMachineButton::ApplyFullRule(int32_t level, int64_t price) {
    if (level == 100) {
        cost->SetText("MAX");
        ShowDisabledLook();
        // Nothing else on the button depends on the money: its "MAX" stays until the next UpdateCost,
        // which a full re-check follows.
        Remember(false, 0, false);
        return;
    }
    ApplyMoneyRule(price);
}

void CoffeeMachineButton::ApplyMoneyRule(int64_t price) {
    const bool affordable = CanAfford(price);
    if (affordable) {
        ShowEnabledLook();
    } else {
        ShowDisabledLook();
    }
    Remember(price > 0, static_cast<float>(price), affordable);
}

// Every paid cup re-checks all buttons: a look already shown, with its pulse in the same state, is
// left as it is.
void CoffeeMachineButton::ShowEnabledLook() {
    if (lookShown_ == Look::Enabled && _pulsingButton->_pulsing) return;
    button->SetInteractable(true);
    icon->sprite = iconOn;
    value->SetColor(clrOn);
    cost->SetColor(buttonTextOn);
    _pulsingButton->StartPulsing();
    lookShown_ = Look::Enabled;
}

void CoffeeMachineButton::ShowDisabledLook() {
    if (lookShown_ == Look::Disabled && !_pulsingButton->_pulsing) return;
    button->SetInteractable(false);
    icon->sprite = iconOff;
    value->SetColor(clrOff);
    cost->SetColor(buttonTextOff);
    _pulsingButton->StopPulsing();
    lookShown_ = Look::Disabled;
}

void CoffeeMachineButton::AfterUpgrade() {
    UpdateCost();
    UpdateValue();
    CheckState();
}
