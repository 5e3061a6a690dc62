#include "game/AdsButton.h"

#include <exception>
#include <string>

#include "game/AdsController.h"
#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Sound/SoundEffects.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/SavePolicy.h"
#include "engine/ui/Button.h"

// Comes to three times the money plus 2: 10 becomes 10 + 2 * 11 = 32, and 0 still earns 2.
float AdsButton::RewardedMoney(float money) { return money + 2.0f * (money + 1.0f); }

void AdsButton::Start() {
    if (!_skipLvl) {
        engine::Log::Error("AdsButton: no button to drive");
        return;
    }
    engine::Handle<AdsButton> self(this);
    _skipLvl->onClick.AddListener([self] {
        if (AdsButton* me = self.Get()) me->ShowAds();
    });
    Refresh();
    _sdk = engine::AdSdk::Current();
    if (_sdk) {
        _loaded = _sdk->Rewarded.OnAdLoaded.Connect([self](const std::string& id, const engine::AdInfo& info) {
            if (AdsButton* me = self.Get()) me->UpdateBtn(id, info);
        });
    }
}

void AdsButton::OnDestroy() {
    // The click listener holds a handle and goes quiet by itself; the SDK keeps no dead callback.
    _loaded.Disconnect();
    _sdk = nullptr;
}

void AdsButton::UpdateBtn(const std::string& /*adUnitId*/, const engine::AdInfo& /*adInfo*/) { Refresh(); }

void AdsButton::Refresh() {
    if (!_skipLvl) return;
    const AdsController* ads = AdsController::Instance();
    _skipLvl->gameObject().SetActive(ads && ads->IsRewardedReady());
}

void AdsButton::ShowAds() {
    AdsController* ads = AdsController::Instance();
    if (!ads) {
        engine::Log::Warning("AdsButton: no advert manager in the scene");
        return;
    }
    ads->ShowRewardedAd([] {
        GameController* game = GameController::Instance();
        game->SetMoney(RewardedMoney(game->Money()));
        Events::MoneyChanged_Call();
        SoundEffects::Emit(GameSound::RewardPaid);
        // The reward is paid for with the player's time: a crash right after must not lose it.
        try {
            // Through the host's save policy: a full disk is logged there and retried, never thrown here.
            engine::SavePolicy::Current().Commit();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("AdsButton: the store could not be saved: ") + e.what());
        }
    });
}
