#include "game/AdsController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "game/Events/Events.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Sound/SoundEffects.h"
#include "engine/ads/AdOverlayState.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"

engine::Handle<AdsController> AdsController::_instance;

namespace {

// Subscribes a member handler to an SDK signal through a handle, so an event that still reaches
// the handler after the manager is gone finds nothing to call.
template <class... Args, class Handler>
engine::ScopedConnection Connect(engine::Signal<Args...>& signal, engine::Handle<AdsController> self, Handler handler) {
    return signal.Connect([self, handler](Args... args) {
        AdsController* me = self.Get();
        if (!me) {
            engine::Log::Warning("AdsController: an advert event arrived after the manager was destroyed; ignored");
            return;
        }
        (me->*handler)(args...);
    });
}

void Ignore(const std::string&, const engine::AdInfo&) {}

// A requester's callback runs inside the SDK's dispatch: one that fails is logged, as the bus logs
// a failing handler, so the advert's bookkeeping after it still happens.
void Run(const std::function<void()>& callback, const char* what) {
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AdsController: the ") + what + " callback failed: " + e.what());
    }
}

}  // namespace

AdsController* AdsController::Instance() { return _instance.Get(); }

// ---- Start-up -------------------------------------------------------------------------------

void AdsController::Awake() {
    engine::AdSdk* sdk = engine::AdSdk::Current();
    if (!sdk) {
        engine::Log::Warning("AdsController: no advert SDK is installed; adverts stay off");
    } else {
        _sdk = sdk;
        _connections.push_back(Connect(sdk->OnSdkInitialized, this, &AdsController::OnSdkInitialized));
        sdk->SetSdkKey(SdkKey);
        sdk->SetUserId("USER_ID");
        sdk->InitializeSdk();
    }
    _instance = this;
    // The object lives as long as the scene: our scenes are never switched, so nothing to mark.

    // The bus's exchange is answered whether or not an SDK is there: "not ready" is an answer too.
    Events::RewardedAdsRequest.Subscribe(this, &AdsController::OnRewardedAdsRequest);
    _busSubscribed = true;
}

void AdsController::OnDestroy() {
    UnsubscribeAll();
    if (_busSubscribed) Events::RewardedAdsRequest.Unsubscribe(this, &AdsController::OnRewardedAdsRequest);
    _busSubscribed = false;
    if (_instance == this) _instance.Reset();
}

void AdsController::UnsubscribeAll() {
    // The connections hold their signals weakly: an SDK that was replaced since may be gone.
    _connections.clear();
    _revenueReport.Stop();
    _sdk = nullptr;
}

void AdsController::OnSdkInitialized(const engine::AdSdkConfiguration& /*configuration*/) {
    if (_initialized) {
        engine::Log::Warning("AdsController: the SDK reported itself initialized again; ignored");
        return;
    }
    _initialized = true;
    if (IsDebug) _sdk->ShowMediationDebugger();
    SetUpRevenueReport();
    SetUpBanner();
    SetUpRewarded();
}

void AdsController::SetUpRevenueReport() {
    // Error level on purpose: the line must show in release logs too.
    engine::Log::Error("AdsController: the advert SDK has been initialized");
    // Rewarded revenue only: banner revenue is not reported.
    _revenueReport.Start(*_sdk, _url);
}

void AdsController::SetUpBanner() {
    engine::AdSdk& sdk = *_sdk;
    sdk.CreateBanner(BannerAdUnitId, engine::BannerPosition::BottomCenter);
    _connections.push_back(Connect(sdk.Banner.OnAdLoaded, this, &AdsController::OnBannerLoaded));
    // A banner that fails to load is not retried; the other banner events need nothing.
    _connections.push_back(sdk.Banner.OnAdLoadFailed.Connect([](const std::string&, const engine::AdErrorInfo&) {}));
    for (auto* signal : {&sdk.Banner.OnAdClicked, &sdk.Banner.OnAdRevenuePaid, &sdk.Banner.OnAdExpanded, &sdk.Banner.OnAdCollapsed}) {
        _connections.push_back(signal->Connect(&Ignore));
    }
}

void AdsController::OnBannerLoaded(const std::string& /*adUnitId*/, const engine::AdInfo& /*info*/) {
    _sdk->ShowBanner(BannerAdUnitId);
    _bannerShown = true;
}

void AdsController::SetUpRewarded() {
    engine::AdSdk& sdk = *_sdk;
    auto& r = sdk.Rewarded;
    _connections.push_back(Connect(r.OnAdLoaded, this, &AdsController::OnRewardedLoaded));
    _connections.push_back(Connect(r.OnAdLoadFailed, this, &AdsController::OnRewardedLoadFailed));
    _connections.push_back(Connect(r.OnAdDisplayed, this, &AdsController::OnRewardedDisplayed));
    _connections.push_back(r.OnAdClicked.Connect(&Ignore));
    // The revenue report listens to this event on its own.
    _connections.push_back(r.OnAdRevenuePaid.Connect(&Ignore));
    _connections.push_back(Connect(r.OnAdHidden, this, &AdsController::OnRewardedHidden));
    _connections.push_back(Connect(r.OnAdDisplayFailed, this, &AdsController::OnRewardedDisplayFailed));
    _connections.push_back(Connect(r.OnAdReceivedReward, this, &AdsController::OnRewardedReceivedReward));
    LoadRewardedAd();
}

// ---- Loading --------------------------------------------------------------------------------

void AdsController::LoadRewardedAd() {
    engine::AdSdk* sdk = LiveSdk();
    if (!_initialized || !sdk) {
        engine::Log::Warning("AdsController: LoadRewardedAd without an initialized SDK; ignored");
        return;
    }
    sdk->LoadRewardedAd(RewardAdUnitId);
}

void AdsController::Invoke(std::string name, float seconds) { StartCoroutine(InvokeAfter(std::move(name), seconds)); }

engine::Task AdsController::InvokeAfter(std::string name, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    CallByName(name);
}

void AdsController::CallByName(const std::string& name) {
    if (name == "LoadRewardedAd") {
        LoadRewardedAd();
    } else {
        engine::Log::Error("AdsController: no operation named " + name + " to call");
    }
}

void AdsController::OnRewardedLoaded(const std::string& /*adUnitId*/, const engine::AdInfo& /*info*/) {
    retryAttempt = 0;
    RefreshRewardedLoaded();
}

void AdsController::OnRewardedLoadFailed(const std::string& /*adUnitId*/, const engine::AdErrorInfo& error) {
    retryAttempt += 1;
    const double delay = std::pow(2.0, static_cast<double>(std::min(6, retryAttempt)));
    // Info, so that a player or a script can follow the back-off in the log.
    engine::Log::Info("AdsController: rewarded advert failed to load (" + error.message + "); retry " +
                      std::to_string(retryAttempt) + " in " + std::to_string(static_cast<int>(delay)) + " s");
    Invoke("LoadRewardedAd", static_cast<float>(delay));
    RefreshRewardedLoaded();
}

engine::AdSdk* AdsController::LiveSdk() const { return _sdk && engine::AdSdk::Current() == _sdk ? _sdk : nullptr; }

bool AdsController::IsRewardedReady() const {
    const engine::AdSdk* sdk = LiveSdk();
    return _initialized && sdk && sdk->IsRewardedAdReady(RewardAdUnitId);
}

void AdsController::RefreshRewardedLoaded() {
    GameController::Instance()->RewardedLoaded = IsRewardedReady();
    Events::RewardedAdsLoaded_Call();
}

// ---- Showing --------------------------------------------------------------------------------

void AdsController::ShowRewardedAd(std::function<void()> onTakeReward) {
    _onTakeReward = std::move(onTakeReward);
    if (!IsRewardedReady()) return;
    Show(Showing{});
}

void AdsController::ShowRewardedAd(std::function<void()> onTakeReward, std::function<void()> onClosedWithoutReward) {
    _onTakeReward = std::move(onTakeReward);
    if (!IsRewardedReady()) {
        if (onClosedWithoutReward) Run(onClosedWithoutReward, "closed-without-reward");
        return;
    }
    Showing showing;
    showing.onClosedWithoutReward = std::move(onClosedWithoutReward);
    Show(std::move(showing));
}

void AdsController::Show(Showing showing) {
    // A show while another is unsettled: that one will never be told apart from this one.
    if (_showing) Settle(false);
    showing.serial = ++_showSerial;
    _showing = std::move(showing);
    _sdk->ShowRewardedAd(RewardAdUnitId);
    RefreshRewardedLoaded();
}

void AdsController::Settle(bool rewarded) {
    if (!_showing) return;
    Showing settled = std::move(*_showing);
    _showing.reset();
    if (!rewarded && settled.onClosedWithoutReward) Run(settled.onClosedWithoutReward, "closed-without-reward");
    if (settled.fromExchange) Events::RewardedAdsResult_Call(rewarded);
}

void AdsController::OnRewardedDisplayed(const std::string& /*adUnitId*/, const engine::AdInfo& /*info*/) {
    _rewardedShowing = true;
    SoundEffects::Emit(GameSound::AdvertOpened);
}

void AdsController::OnRewardedHidden(const std::string& /*adUnitId*/, const engine::AdInfo& /*info*/) {
    if (!_rewardedShowing && !_showing)
        engine::Log::Warning("AdsController: a rewarded advert closed while none was shown");
    _rewardedShowing = false;
    SoundEffects::Emit(GameSound::AdvertClosed);
    LoadRewardedAd();
    if (_showing && !_showing->closed) {
        _showing->closed = true;
        if (_showing->rewarded) {
            Settle(true);
        } else {
            // Networks may report the reward just after the close.
            StartCoroutine(WaitForLateReward(_showing->serial));
        }
    }
    RefreshRewardedLoaded();
}

engine::Task AdsController::WaitForLateReward(uint64_t serial) {
    co_await engine::WaitForSeconds(RewardGraceSeconds);
    if (!_showing || _showing->serial != serial) co_return;
    Settle(false);
    // The requester is free again: its button reads the availability anew.
    RefreshRewardedLoaded();
}

void AdsController::OnRewardedDisplayFailed(const std::string& /*adUnitId*/, const engine::AdErrorInfo& error,
                                            const engine::AdInfo& /*info*/) {
    engine::Log::Warning("AdsController: a rewarded advert failed to show: " + error.message);
    _rewardedShowing = false;
    LoadRewardedAd();
    Settle(false);
    RefreshRewardedLoaded();
}

void AdsController::OnRewardedReceivedReward(const std::string& /*adUnitId*/, const engine::AdReward& /*reward*/,
                                             const engine::AdInfo& /*info*/) {
    if (_onTakeReward) {
        Run(_onTakeReward, "reward");
    } else if (!_showing || !_showing->fromExchange) {
        engine::Log::Warning("AdsController: a reward arrived with no callback to run");
    }
    if (!_showing) return;
    _showing->rewarded = true;
    if (!_showing->closed) return;
    Settle(true);
    RefreshRewardedLoaded();
}

// ---- The event bus's exchange ---------------------------------------------------------------

void AdsController::OnRewardedAdsRequest() {
    if (!IsRewardedReady()) {
        Events::RewardedAdsResult_Call(false);
        return;
    }
    // The bus's requester hears through the result; an earlier direct callback must not run.
    _onTakeReward = nullptr;
    Showing showing;
    showing.fromExchange = true;
    Show(std::move(showing));
}

// ---- Dump -----------------------------------------------------------------------------------

void AdsController::AddDumpFields(nlohmann::json& entry) const {
    if (entry.contains("ads")) return;
    nlohmann::json overlay = "none";
    const auto* state = dynamic_cast<const engine::AdOverlayState*>(LiveSdk());
    if (state) {
        if (auto left = state->OverlaySecondsLeft()) overlay = *left;
    } else if (_rewardedShowing) {
        overlay = "shown";
    }
    entry["ads"] = {{"initialized", _initialized},
                    {"rewardedReady", IsRewardedReady()},
                    {"retryAttempt", retryAttempt},
                    {"bannerShown", _bannerShown},
                    {"overlay", overlay}};
}
