#include "game/UI/LevelUpWidget.h"

#include "game/Controllers/Game/GameController.h"
#include "game/UI/Buttons/MoneyForLevelUpAdsButton.h"
#include "game/UI/Buttons/MoneyForLevelUpButton.h"

void LevelUpWidget::Start() {
    forLevelUpButton = GetComponentInChildren<MoneyForLevelUpButton>();
    forLevelUpAdsButton = GetComponentInChildren<MoneyForLevelUpAdsButton>();
}

void LevelUpWidget::Show() {
    // The level has already gone up: this is the new level's goal.
    money = GameController::GetLevelGoal(GameController::Instance()->Level()) / 4;
    forLevelUpButton->SetMoney(money);
    forLevelUpAdsButton->SetMoney(money);
}
