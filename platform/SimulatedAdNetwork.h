#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/ads/AdOverlayState.h"
#include "engine/ads/AdSdk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "platform/AdLook.h"
#include "platform/AdNetworkSettings.h"

namespace engine {
class Scene;
}  // namespace engine

namespace platform {

class AdOverlay;

// The desktop's stand-in for the advert SDK: house adverts of the game itself, drawn by our own
// UI. It initializes after a delay, answers loads after a latency with the configured fill rate,
// shows a rewarded advert as a full-screen overlay with a countdown and a close control, and keeps
// a banner at the bottom of the canvas once it has loaded. As a mediation SDK does, it loads a
// banner that found no fill again by itself (the game never retries one).
//
// Its clock is the frame: Attach adds a poller to the scene's I/O phase that moves it on by the
// frame's unscaled time and raises what has come due, so every event arrives on the main thread
// and stepped frames give the same events on every run. A call never raises an event itself; its
// answer comes at the earliest in the next I/O phase. Random draws (fill, display failure,
// revenue) come from its own generator, seeded by the host.
//
// A watched advert raises displayed, revenue paid, received reward (when the countdown ends) and
// hidden (when closed); one closed early raises displayed, revenue paid and hidden.
class SimulatedAdNetwork final : public engine::AdSdk,
                                 public engine::AdOverlayState,
                                 public std::enable_shared_from_this<SimulatedAdNetwork> {
public:
    static constexpr const char* NetworkName = "Crema House";

    SimulatedAdNetwork(AdNetworkSettings settings, uint64_t seed, AdLook look = {});
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    // Drives the network from the scene's frames; its overlay and banner go under the scene's
    // canvas. The poller holds the network weakly, so either may go first.
    void Attach(engine::Scene& scene);
    // Moves the network's clock on and raises what has come due (what the poller calls).
    void Advance(double seconds);

    void SetSdkKey(const std::string& sdkKey) override;
    void SetUserId(const std::string& userId) override;
    void InitializeSdk() override;
    void ShowMediationDebugger() override;
    engine::AdSdkConfiguration GetSdkConfiguration() const override;
    void CreateBanner(const std::string& adUnitId, engine::BannerPosition position) override;
    void ShowBanner(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    std::optional<double> OverlaySecondsLeft() const override;

    const AdNetworkSettings& settings() const { return settings_; }

private:
    struct Pending {
        double at;
        uint64_t order;
        std::function<void()> action;
    };
    enum class Slot { Empty, Loading, Ready };

    void After(double seconds, std::function<void()> action);
    bool Draw(double probability);
    engine::AdInfo Info(const std::string& adUnitId, double minRevenue, double maxRevenue);
    engine::GameObject* FindCanvas() const;
    void Display(engine::GameObject& canvas, const std::string& adUnitId, const engine::AdInfo& info);
    void CloseOverlay();
    void LoadBanner();
    void RefreshBanner();

    AdNetworkSettings settings_;
    AdLook look_;
    std::mt19937_64 random_;
    engine::Scene* scene_ = nullptr;
    double now_ = 0;
    uint64_t nextOrder_ = 0;
    std::vector<Pending> pending_;

    bool initializing_ = false;
    bool initialized_ = false;

    Slot rewarded_ = Slot::Empty;
    std::string rewardedUnit_;
    engine::AdInfo rewardedInfo_;

    // The advert on screen (showing_ from the show call until hidden is raised).
    bool showing_ = false;
    bool onScreen_ = false;   // the overlay was built and not yet closed
    engine::Handle<AdOverlay> overlay_;
    std::string shownUnit_;
    engine::AdInfo shownInfo_;
    double shownUntil_ = 0;
    bool rewardEarned_ = false;

    std::string bannerUnit_;
    bool bannerLoaded_ = false;
    bool bannerWanted_ = false;
    bool bannerFailed_ = false;   // a load found no fill (said once in the log)
    engine::AdInfo bannerInfo_;
    engine::Handle<engine::GameObject> banner_;
};

}  // namespace platform
