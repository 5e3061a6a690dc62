/*
 * Lets a test play the part of the advert network. Requests made through the SDK interface are
 * added to calls with their name, argument and game time, while questions such as
 * IsRewardedAdReady are answered from fields the test sets and leave no record. Events are raised
 * by the test through methods such as Loaded, Reward and Hidden, in whatever order it wants. The
 * one event that can follow a request by itself is the display failure armed with failNextShow.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdOverlayState.h"
#include "engine/ads/AdSdk.h"
#include "engine/core/Scene.h"

// An advert SDK that does only what the test tells it: it records every call, keeps the "ready"
// flag the test sets and raises events on command.
class ScriptedAdSdk : public engine::AdSdk, public engine::AdOverlayState {
public:
    struct Call {
        std::string name;
        std::string arg;
        double time = 0;   // game time of the call in the running scene
    };

    void SetSdkKey(const std::string& sdkKey) override { Record("SetSdkKey", sdkKey); }
    void SetUserId(const std::string& userId) override { Record("SetUserId", userId); }
    void InitializeSdk() override { Record("InitializeSdk", ""); }
    void ShowMediationDebugger() override { Record("ShowMediationDebugger", ""); }
    engine::AdSdkConfiguration GetSdkConfiguration() const override { return {"US"}; }
    // The banner position is not recorded, so tests cannot check it through calls.
    void CreateBanner(const std::string& adUnitId, engine::BannerPosition) override { Record("CreateBanner", adUnitId); }
    void ShowBanner(const std::string& adUnitId) override { Record("ShowBanner", adUnitId); }
    void LoadRewardedAd(const std::string& adUnitId) override { Record("LoadRewardedAd", adUnitId); }
    // One flag serves all advert units; the id asked for is ignored.
    bool IsRewardedAdReady(const std::string&) const override { return ready; }
    void ShowRewardedAd(const std::string& adUnitId) override {
        Record("ShowRewardedAd", adUnitId);
        ready = false;   // a shown advert is used up
        // The flag is cleared before the event is raised, so a handler that shows another advert
        // straight away does not fail again and recurse.
        if (failNextShow) {
            failNextShow = false;
            DisplayFailed();
        }
    }
    std::optional<double> OverlaySecondsLeft() const override { return overlay; }

    // Events, as the network would raise them.
    void Initialized() { OnSdkInitialized.Raise({"US"}); }
    // ready is set before the event, so a handler that asks IsRewardedAdReady or shows the advert
    // at once finds it ready.
    void Loaded() {
        ready = true;
        Rewarded.OnAdLoaded.Raise(unit, {});
    }
    // Leaves ready as it was; a test that needs it false has to set it.
    void LoadFailed() { Rewarded.OnAdLoadFailed.Raise(unit, {204, "no fill"}); }
    void Displayed() { Rewarded.OnAdDisplayed.Raise(unit, {}); }
    void DisplayFailed() { Rewarded.OnAdDisplayFailed.Raise(unit, {-1, "broken"}, {}); }
    void Reward() { Rewarded.OnAdReceivedReward.Raise(unit, {"coins", 1}, {}); }
    void Hidden() { Rewarded.OnAdHidden.Raise(unit, {}); }
    void BannerLoaded() { Banner.OnAdLoaded.Raise(unit, {}); }

    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c.name == name;
        return n;
    }
    // Times come in call order, so the difference between neighbours gives the delay between two
    // attempts.
    std::vector<double> TimesOf(const std::string& name) const {
        std::vector<double> times;
        for (const auto& c : calls)
            if (c.name == name) times.push_back(c.time);
        return times;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& c : calls) names.push_back(c.name);
        return names;
    }

    bool ready = false;
    bool failNextShow = false;
    std::optional<double> overlay;
    // Events carry this id whatever id was passed to the load or show call, and banner events use
    // it as well.
    std::string unit = "reward-unit";
    std::vector<Call> calls;

private:
    void Record(const char* name, const std::string& arg) {
        const engine::Scene* scene = engine::Scene::Current();
        // Without a running scene the call is still recorded, with time 0.
        calls.push_back({name, arg, scene ? scene->time().time : 0.0});
    }
};
