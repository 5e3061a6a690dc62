/*
 * Warns in the log at start; a click pays level-scaled money through GameController.
 */
#include "game/Controllers/Game/CheatButton.h"

#include <cstdint>

#include "game/Controllers/Game/GameController.h"
#include "engine/services/Log.h"

void CheatButton::Start() { engine::Log::Info("<color=red>REMOVE THIS SCRIPT BEFORE RELEASE!</color>"); }

void CheatButton::Get1000Money() {
    GameController* gc = GameController::Instance();
    // Multiplies in 64 bits, then converts to float: level 7 gives 700.
    gc->AddMoney(static_cast<float>(int64_t{gc->Level()} * 100), true);
}
