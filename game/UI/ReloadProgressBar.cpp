/*
 * Shows one machine's reload in two ways: the bar's fill is polled every frame, while the icon
 * switches only on the stage's ReloadChanged event. Awake finds the icon and subscribes, Start
 * fetches the machine and image that Update reads, and OnDestroy drops the subscription.
 */
#include "game/UI/ReloadProgressBar.h"

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/State/Stages.h"
#include "game/UI/ReloadIcon.h"
#include "engine/ui/Image.h"

void ReloadProgressBar::Awake() {
    CoffeeMachine* machine = GetComponentInParent<CoffeeMachine>();
    if (!machine) return;
    // The icon is hidden between reloads: found among inactive objects too.
    ReloadIcon* icon = machine->gameObject().GetComponentInChildren<ReloadIcon>(true);
    reloadIcon = icon ? &icon->gameObject() : nullptr;
    stage_ = &Stages::Of(*scene()).At(machine->resourceType);
    stage_->ReloadChanged.Subscribe<&ReloadProgressBar::OnReloadChanged>(this);
}

void ReloadProgressBar::Start() {
    coffeeMachine = GetComponentInParent<CoffeeMachine>();
    progressBar = GetComponent<engine::Image>();
}

void ReloadProgressBar::Update() { progressBar->SetFillAmount(coffeeMachine->reloadProgress); }

void ReloadProgressBar::OnDestroy() {
    // stage_ stays null when Awake found no machine, so there is then no subscription to drop.
    if (stage_) stage_->ReloadChanged.Unsubscribe<&ReloadProgressBar::OnReloadChanged>(this);
    stage_ = nullptr;
}

void ReloadProgressBar::OnReloadChanged(bool reloading) {
    if (reloadIcon) reloadIcon->SetActive(reloading);
}
