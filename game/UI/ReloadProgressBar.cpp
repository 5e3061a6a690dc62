/*
 * Finds the machine above it and its own image at start, then copies the reload progress every
 * frame.
 */
#include "game/UI/ReloadProgressBar.h"

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "engine/ui/Image.h"

void ReloadProgressBar::Start() {
    coffeeMachine = GetComponentInParent<CoffeeMachine>();
    progressBar = GetComponent<engine::Image>();
}

void ReloadProgressBar::Update() { progressBar->SetFillAmount(coffeeMachine->reloadProgress); }
