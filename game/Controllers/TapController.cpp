/*
 * Start fetches the animator that FillCoffeeCup needs for its trigger.
 */
#include "game/Controllers/TapController.h"

#include "engine/anim/Animator.h"

void TapController::Start() { animator = GetComponent<engine::Animator>(); }

void TapController::FillCoffeeCup() { animator->SetTrigger("Fill"); }
