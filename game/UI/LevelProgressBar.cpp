#include "game/UI/LevelProgressBar.h"

#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/UI/Buttons/PulsingButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

engine::Handle<LevelProgressBar> LevelProgressBar::instance_;

LevelProgressBar* LevelProgressBar::Instance() { return instance_.Get(); }

void LevelProgressBar::Awake() {
    instance_ = this;
    progressBar = GetComponent<engine::Image>();
}

void LevelProgressBar::Start() {
    engine::Button* found = GetComponentInChildren<engine::Button>(false);
    levelUpButton = found;
    _pulsingButton = found ? found->GetComponent<PulsingButton>() : nullptr;
    SetMoneyGoal();
    SetProgress();
    CheckState();
    Events::MoneyChanged.Subscribe(this, &LevelProgressBar::SetProgress);
    Events::LevelUp.Subscribe(this, &LevelProgressBar::SetMoneyGoal);
    Events::LevelUp.Subscribe(this, &LevelProgressBar::SetProgress);
}

void LevelProgressBar::OnDestroy() {
    Events::MoneyChanged.Unsubscribe(this, &LevelProgressBar::SetProgress);
    Events::LevelUp.Unsubscribe(this, &LevelProgressBar::SetMoneyGoal);
    Events::LevelUp.Unsubscribe(this, &LevelProgressBar::SetProgress);
    if (instance_.Get() == this) instance_.Reset();
}

void LevelProgressBar::SetMoneyGoal() {
    const int32_t level = GameController::Instance()->Level();
    // Levels below 1 have no goal either, and the lowest one has no level below it to ask.
    lastLevelGoal = level <= 1 ? 0 : GameController::GetLevelGoal(level - 1);
    nextLevelGoal = GameController::GetLevelGoal(level);
}

void LevelProgressBar::SetProgress() {
    // Single precision throughout, each goal and their 64-bit difference converted first.
    const float earned = GameController::Instance()->TotallyEarned();
    const float p = (earned - static_cast<float>(lastLevelGoal)) / static_cast<float>(nextLevelGoal - lastLevelGoal);
    progressBar->SetFillAmount(p);
    CheckState();
    if (p >= 1) Events::LevelReached_Call();
}

void LevelProgressBar::CheckState() {
    // Only a bar that is full after clamping lets the player level up.
    if (progressBar->fillAmount() == 1.0f) {
        levelUpButton->SetInteractable(true);
        if (_pulsingButton) _pulsingButton->StartPulsing();
    } else {
        levelUpButton->SetInteractable(false);
        if (_pulsingButton) _pulsingButton->StopPulsing();
    }
}

void LevelProgressBar::LevelUp() {
    GameController* gc = GameController::Instance();
    // Earnings beyond the goal are dropped: the next level starts from zero.
    gc->SetTotalEarned(static_cast<float>(GameController::GetLevelGoal(gc->Level())));
    gc->LevelUp();
    Events::ShowWidget_Call(WidgetType::LevelUp, -1);
    levelUpButton->SetInteractable(false);
}
