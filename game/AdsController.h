#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdSdk.h"
#include "game/AdRevenueReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/ui/IDumpFields.h"

// The game's one advert manager: starts the SDK, keeps a banner on screen and one rewarded advert
// loaded (reloading with a growing back-off), shows it on request and runs the requester's
// callback when the reward is earned. It also answers the rewarded-advert exchange of the event
// bus, so every advert button of the game has one answering side.
class AdsController : public engine::ComponentOf<AdsController>, public engine::IDumpFields {
public:
    // The most recently created manager; null once that one is destroyed.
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

    // The SDK reported itself initialized; before that nothing loads or shows.
    bool Initialized() const { return _initialized; }
    bool BannerShown() const { return _bannerShown; }
    // A rewarded advert is on screen, as its displayed and hidden events tell.
    bool RewardedShowing() const { return _rewardedShowing; }
    // How long after its close a reward still counts for the advert that closed.
    static constexpr float RewardGraceSeconds = 1.0f;

    void Awake() override;
    void OnDestroy() override;

private:
    // One advert shown on someone's request, until it is settled: rewarded, or closed (or failed
    // to show) without the reward.
    struct Showing {
        bool fromExchange = false;          // answer with RewardedAdsResult
        std::function<void()> onClosedWithoutReward;
        bool rewarded = false;
        bool closed = false;
        uint64_t serial = 0;
    };

    // Delayed call of one of this class's operations, by its name, after game-time seconds.
    void Invoke(std::string name, float seconds);
    engine::Task InvokeAfter(std::string name, float seconds);
    void CallByName(const std::string& name);

    // The SDK subscribed to, while it is still the installed one (one swapped out may be gone).
    engine::AdSdk* LiveSdk() const;
    void UnsubscribeAll();

    void OnSdkInitialized(const engine::AdSdkConfiguration& configuration);
    // Where the revenue report hooks in once it exists: the rewarded revenue-paid event.
    void SetUpRevenueReport();
    void SetUpBanner();
    void SetUpRewarded();

    void OnBannerLoaded(const std::string& adUnitId, const engine::AdInfo& info);

    void OnRewardedLoaded(const std::string& adUnitId, const engine::AdInfo& info);
    void OnRewardedLoadFailed(const std::string& adUnitId, const engine::AdErrorInfo& error);
    void OnRewardedDisplayed(const std::string& adUnitId, const engine::AdInfo& info);
    void OnRewardedHidden(const std::string& adUnitId, const engine::AdInfo& info);
    void OnRewardedDisplayFailed(const std::string& adUnitId, const engine::AdErrorInfo& error, const engine::AdInfo& info);
    void OnRewardedReceivedReward(const std::string& adUnitId, const engine::AdReward& reward, const engine::AdInfo& info);

    // The event bus's side: RewardedAdsRequest in, one RewardedAdsResult out.
    void OnRewardedAdsRequest();
    void Show(Showing showing);
    void Settle(bool rewarded);
    engine::Task WaitForLateReward(uint64_t serial);
    // GameController.RewardedLoaded := IsRewardedReady, then RewardedAdsLoaded.
    void RefreshRewardedLoaded();

    static engine::Handle<AdsController> _instance;

    std::function<void()> _onTakeReward;
    std::optional<Showing> _showing;
    uint64_t _showSerial = 0;

    bool _initialized = false;
    bool _bannerShown = false;
    bool _rewardedShowing = false;
    // The SDK this manager subscribed to, and what it subscribed: taken back in OnDestroy.
    engine::AdSdk* _sdk = nullptr;
    AdRevenueReport _revenueReport;
    std::vector<engine::ScopedConnection> _connections;
    bool _busSubscribed = false;
};
