#pragma once
#include <memory>
#include <string>

#include "engine/core/Signal.h"

namespace engine {

// What an advert network tells about one advert.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    double revenue = 0.0;             // in dollars; -1 when the network does not say
    std::string revenuePrecision;     // "publisher_defined", "exact", "estimated" or "undefined"
};

struct AdErrorInfo {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdSdkConfiguration {
    std::string countryCode;  // two letters, e.g. "US"
};

enum class BannerPosition { BottomCenter };

// The advert-mediation SDK of the phone, as the game's advert manager uses it: exactly these calls
// and events. Events are raised on the main thread, from the SDK's own dispatch (on the desktop
// the simulated network raises them from the frame's I/O phase). The current instance is a
// service: the host installs one, tests install a scripted one.
class AdSdk {
public:
    virtual ~AdSdk() = default;

    // The installed SDK, or null when the host installed none.
    static AdSdk* Current();
    static std::shared_ptr<AdSdk> Install(std::shared_ptr<AdSdk> sdk);

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Later raises OnSdkInitialized.
    virtual void InitializeSdk() = 0;
    virtual void ShowMediationDebugger() = 0;
    virtual AdSdkConfiguration GetSdkConfiguration() const = 0;

    // The banner loads by itself after creation and raises its loaded or load-failed event.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;

    // Raises the rewarded loaded or load-failed event later.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    // True only while a loaded advert can be shown.
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    // Raises displayed or display failed, then received reward (when watched to the end), then hidden.
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    Signal<const AdSdkConfiguration&> OnSdkInitialized{"OnSdkInitialized"};

    struct BannerEvents {
        Signal<const std::string&, const AdInfo&> OnAdLoaded{"OnAdLoaded"};
        Signal<const std::string&, const AdErrorInfo&> OnAdLoadFailed{"OnAdLoadFailed"};
        Signal<const std::string&, const AdInfo&> OnAdClicked{"OnAdClicked"};
        Signal<const std::string&, const AdInfo&> OnAdRevenuePaid{"OnAdRevenuePaid"};
        Signal<const std::string&, const AdInfo&> OnAdExpanded{"OnAdExpanded"};
        Signal<const std::string&, const AdInfo&> OnAdCollapsed{"OnAdCollapsed"};
    } Banner;

    struct RewardedEvents {
        Signal<const std::string&, const AdInfo&> OnAdLoaded{"OnAdLoaded"};
        Signal<const std::string&, const AdErrorInfo&> OnAdLoadFailed{"OnAdLoadFailed"};
        Signal<const std::string&, const AdInfo&> OnAdDisplayed{"OnAdDisplayed"};
        Signal<const std::string&, const AdInfo&> OnAdClicked{"OnAdClicked"};
        Signal<const std::string&, const AdInfo&> OnAdRevenuePaid{"OnAdRevenuePaid"};
        Signal<const std::string&, const AdInfo&> OnAdHidden{"OnAdHidden"};
        Signal<const std::string&, const AdErrorInfo&, const AdInfo&> OnAdDisplayFailed{"OnAdDisplayFailed"};
        Signal<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedReward{"OnAdReceivedReward"};
    } Rewarded;
};

}  // namespace engine
