/*
 * Writes the current level into the text component on its own object, at start and again on each
 * LevelUp; the text must be fetched before drawing.
 */
#include "game/UI/LevelNumber.h"

#include <string>

#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "engine/ui/Text.h"

void LevelNumber::Start() {
    levelNumber = GetComponent<engine::Text>();
    ShowLevelNumber();
    Events::LevelUp.Subscribe(this, &LevelNumber::ShowLevelNumber);
}

void LevelNumber::OnDestroy() { Events::LevelUp.Unsubscribe(this, &LevelNumber::ShowLevelNumber); }

void LevelNumber::ShowLevelNumber() { levelNumber->SetText("Level " + std::to_string(GameController::Instance()->Level())); }
