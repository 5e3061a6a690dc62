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
    stage_ = machine->resourceType;
    Stages::Of(*scene()).ReloadChanged.Subscribe<&ReloadProgressBar::OnReloadChanged>(this);
    subscribed_ = true;
}

void ReloadProgressBar::Start() {
    coffeeMachine = GetComponentInParent<CoffeeMachine>();
    progressBar = GetComponent<engine::Image>();
}

void ReloadProgressBar::Update() { progressBar->SetFillAmount(coffeeMachine->reloadProgress); }

void ReloadProgressBar::OnDestroy() {
    if (subscribed_) Stages::Of(*scene()).ReloadChanged.Unsubscribe<&ReloadProgressBar::OnReloadChanged>(this);
    subscribed_ = false;
}

void ReloadProgressBar::OnReloadChanged(ResourceTypes stage, bool reloading) {
    if (stage == stage_ && reloadIcon) reloadIcon->SetActive(reloading);
}
