#pragma once
// An advert SDK that does what the test says: it starts at once, loads a rewarded advert when asked
// if `fill` is set, and shows it until the test rewards and closes it.
#include <string>

#include "engine/ads/AdSdk.h"

namespace hudtest {

class ScriptedAdSdk final : public engine::AdSdk {
public:
    bool fill = true;   // loads succeed
    bool ready = false;
    int shows = 0;

    void SetSdkKey(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void InitializeSdk() override { OnSdkInitialized.Raise(engine::AdSdkConfiguration{"US"}); }
    void ShowMediationDebugger() override {}
    engine::AdSdkConfiguration GetSdkConfiguration() const override { return {"US"}; }
    void CreateBanner(const std::string&, engine::BannerPosition) override {}
    void ShowBanner(const std::string&) override {}
    void LoadRewardedAd(const std::string& unit) override {
        ready = fill;
        if (fill) Rewarded.OnAdLoaded.Raise(unit, engine::AdInfo{unit, "test", 0.01, "exact"});
    }
    bool IsRewardedAdReady(const std::string&) const override { return ready; }
    void ShowRewardedAd(const std::string& unit) override {
        ++shows;
        ready = false;
        Rewarded.OnAdDisplayed.Raise(unit, Info());
    }

    // The advert watched to its end, then closed.
    void Watch() {
        Rewarded.OnAdReceivedReward.Raise("", engine::AdReward{"coins", 1}, Info());
        Close();
    }
    void Close() { Rewarded.OnAdHidden.Raise("", Info()); }

private:
    static engine::AdInfo Info() { return {"", "test", 0.01, "exact"}; }
};

}  // namespace hudtest
