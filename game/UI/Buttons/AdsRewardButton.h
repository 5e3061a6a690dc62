#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// An advert reward button of a pop-up: shows "+" and the multiplied amount, asks for a rewarded
// advert when clicked and pays once a result says the reward was earned, then closes the pop-up.
// Clickable while a rewarded advert is loaded. Results are not matched to requests: whichever
// result comes next ends the wait.
class AdsRewardButton : public engine::ComponentOf<AdsRewardButton> {
public:
    int32_t multiplier = 2;
    bool adsResponse = false;
    bool adsResult = false;
    uint64_t money = 0;
    engine::Handle<engine::Text> moneyText;
    engine::Handle<engine::Button> button;

    void Start() override;
    void OnDestroy() override;
    // Called by the widget when it opens: money := value x multiplier.
    void SetMoney(uint64_t value);
    // Click.
    void GiveMoney();
    // Handler of RewardedAdsLoaded.
    void SetButtonState();
    // Handler of RewardedAdsResult.
    void GetResult(bool result);

protected:
    virtual bool AddsToTotalEarned() const { return true; }
    // Between the credit and the close.
    virtual void AfterCredit() {}

private:
    engine::Task WaitingForResponse();
};
