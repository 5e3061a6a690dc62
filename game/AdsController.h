#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/ads/AdSdk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/ui/IDumpFields.h"

// The game's one advert manager: starts the SDK, keeps a banner on screen and one rewarded advert
// loaded (reloading with a growing back-off), shows it on request and runs the requester's
// callback when the reward is earned. It also answers the rewarded-advert exchange of the event
// bus, so every advert button of the game has one answering side.
class AdsController : public engine::ComponentOf<AdsController>, public engine::IDumpFields {
public:
    static AdsController* Instance();

    // Scene configuration, issued by the advert service; empty by default.
    std::string BannerAdUnitId;
    std::string SdkKey;
    std::string RewardAdUnitId;
    bool IsDebug = false;
    // Base address of the revenue endpoint (scheme and host, no trailing slash); a setting.
    std::string _url;

    int32_t retryAttempt = 0;

    bool IsRewardedReady() const;
    // Stores onTakeReward (always), then shows the advert if one is ready.
    void ShowRewardedAd(std::function<void()> onTakeReward);
    // As above; onClosedWithoutReward runs once if this advert closes (or fails to show) without
    // its reward. What the timed bonus button needs so that it never waits for ever.
    void ShowRewardedAd(std::function<void()> onTakeReward, std::function<void()> onClosedWithoutReward);
    void LoadRewardedAd();

    // Written into the scene dump as "ads".
    void AddDumpFields(nlohmann::json& entry) const override;
};
