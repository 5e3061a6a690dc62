#include "game/UI/BonusCupWidget.h"

#include <cmath>
#include <limits>

#include "game/Controllers/Game/GameController.h"
#include "game/UI/Buttons/BonusCupForAdsButton.h"
#include "game/UI/Buttons/BonusCupStandartButton.h"
#include "engine/ui/Image.h"

engine::Handle<BonusCupWidget> BonusCupWidget::instance_;

BonusCupWidget* BonusCupWidget::Instance() { return instance_.Get(); }

void BonusCupWidget::Awake() { instance_ = this; }

void BonusCupWidget::Start() {
    forAdsButton = GetComponentInChildren<BonusCupForAdsButton>(true);
    standartButton = GetComponentInChildren<BonusCupStandartButton>(true);
}

void BonusCupWidget::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void BonusCupWidget::Show(int32_t ID) {
    CoffeeWindow->SetActive(false);
    CakeWindow->SetActive(false);
    engine::GameObject& window = *(ID != 0 ? CakeWindow : CoffeeWindow);
    window.SetActive(true);
    // The gold and the mint cup share the coffee window: it shows the one tapped.
    if (!LastBonusCupPicture.empty()) {
        if (engine::Image* picture = window.GetComponentInChildren<engine::Image>(true)) picture->sprite = LastBonusCupPicture;
    }

    // Single precision, as the game computes it: 1 % more per stage on top of the level share,
    // plus 10 per stage.
    const int64_t L = LastBonusCupLine;
    const uint64_t G = GameController::GetLevelGoal(GameController::Instance()->Level());
    const float first = (static_cast<float>(L) + 100.0f) / 100.0f;
    const float share = static_cast<float>(G / 80);
    const float perStage = static_cast<float>(static_cast<int64_t>(static_cast<uint64_t>(L) * 10u));
    const float sum = first * share + perStage;
    // Out of range (a goal beyond reach, a stage line that cannot be) pays nothing or the most.
    if (!(sum > 0)) {
        money = 0;
    } else if (sum >= 18446744073709551616.0f) {
        money = std::numeric_limits<uint64_t>::max();
    } else {
        money = static_cast<uint64_t>(sum);
    }
    standartButton->SetMoney(money);
    forAdsButton->SetMoney(money);
}
