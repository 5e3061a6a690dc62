#pragma once
#include "engine/ads/AdSdk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
}

// A button shown while a rewarded advert is ready; the advert's reward triples the player's money
// and adds two.
class AdsButton : public engine::ComponentOf<AdsButton> {
public:
    // The button it drives; scene configuration. Keep it off this component's object: hiding it
    // must not stop this component from hearing the next load.
    engine::Handle<engine::Button> _skipLvl;

    void Start() override;
    void OnDestroy() override;

    // Click.
    void ShowAds();
    // Handler of the SDK's rewarded loaded event.
    void UpdateBtn(const std::string& adUnitId, const engine::AdInfo& adInfo);

    // The money after the reward for money m: m + 2(m + 1), in single precision.
    static float RewardedMoney(float money);

private:
    void Refresh();

    engine::AdSdk* _sdk = nullptr;
    engine::ScopedConnection _loaded;
};
