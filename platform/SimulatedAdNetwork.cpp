/*
 * Answers advert requests from a queue of timed actions. Requests push an action with a due time;
 * Advance moves the clock, runs what is due in time order and then updates the overlay's
 * countdown. A rewarded advert goes from empty to loading to ready, and a show empties that slot
 * at once while showing_ guards the screen until hidden is raised. The banner has its own path,
 * where the load and the show request both end in RefreshBanner.
 */
#include "platform/SimulatedAdNetwork.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/services/Log.h"
#include "engine/ui/Canvas.h"
#include "platform/AdBanner.h"
#include "platform/AdOverlay.h"

namespace platform {

namespace {

// Error codes as an advert SDK reports them.
constexpr int NotInitialized = -1;
constexpr int NoFill = 204;
constexpr int AlreadyShowing = -23;
constexpr int NotReady = -24;
constexpr int DisplayFailed = -4205;

// Revenue of one impression, in dollars: a rewarded advert earns far more than a banner.
constexpr double RewardedRevenueMin = 0.005, RewardedRevenueMax = 0.03;
constexpr double BannerRevenueMin = 0.0002, BannerRevenueMax = 0.001;

const engine::AdReward Reward{"Reward", 1};

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(AdNetworkSettings settings, uint64_t seed, AdLook look)
    : settings_(settings), look_(look), random_(seed) {}

// The network must already be owned by a shared_ptr here; otherwise weak_from_this gives an empty
// pointer and the poller does nothing.
void SimulatedAdNetwork::Attach(engine::Scene& scene) {
    std::weak_ptr<SimulatedAdNetwork> weak = weak_from_this();
    scene.AddIoPoll([weak, &scene] {
        // The locked pointer keeps the network alive for the whole of Advance, even if a handler
        // drops the last outside reference.
        if (auto self = weak.lock()) self->Advance(scene.time().unscaledDeltaTime);
    });
}

// now_ stands still between polls, so a delay of 0 means the next Advance. Actions may capture a
// plain this because the queue is a member and dies with the network.
void SimulatedAdNetwork::After(double seconds, std::function<void()> action) {
    pending_.push_back({now_ + seconds, nextOrder_++, std::move(action)});
}

void SimulatedAdNetwork::Advance(double seconds) {
    now_ += seconds;
    // What a handler asks for during this poll is answered in a later one, however short the delay:
    // an answer never arrives inside the call that asked.
    const uint64_t limit = nextOrder_;
    // The search starts afresh after each action, since an action may add to pending_ and
    // invalidate iterators. If the clock jumps to 2.0 with actions due at 1.5 and 1.0, the one due
    // at 1.0 runs first, and both see now_ as 2.0.
    for (;;) {
        auto due = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->order >= limit || it->at > now_) continue;
            if (due == pending_.end() || it->at < due->at || (it->at == due->at && it->order < due->order)) due = it;
        }
        if (due == pending_.end()) break;
        // Moved out and erased before the call: an action that queues another could reallocate the
        // vector it was running from.
        std::function<void()> action = std::move(due->action);
        pending_.erase(due);
        action();
    }

    AdOverlay* overlay = overlay_.Get();
    if (!overlay) {
        // Taken away by something else (the scene going): as closed.
        if (onScreen_) CloseOverlay();
        return;
    }
    // Pop-ups opened while the advert shows go under it.
    engine::GameObject& o = overlay->gameObject();
    if (o.parent() && o.parent()->children().back().get() != &o) o.SetAsLastSibling();
    if (rewardEarned_) return;
    // An advert displayed at 10 with a length of 5 has shownUntil_ 15: a poll at 12 shows 3
    // seconds left, and the first poll at 15 or later earns the reward.
    const double left = shownUntil_ - now_;
    if (left > 0) {
        overlay->ShowSecondsLeft(left);
        return;
    }
    // From here the check above returns early, so the reward is raised once per display while the
    // overlay stays up until it is closed.
    rewardEarned_ = true;
    overlay->ShowRewardEarned();
    Rewarded.OnAdReceivedReward.Raise(shownUnit_, Reward, shownInfo_);
}

bool SimulatedAdNetwork::Draw(double probability) {
    // 53 random bits as a double in [0, 1): the same on every standard library, unlike the
    // library's distributions.
    const double u = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    // As u is always below 1, a probability of 1 always succeeds and 0 never does.
    return u < probability;
}

// Uses one number from the generator Draw also uses, so an added or reordered call changes later
// results for the same seed. For a banner, u of 0.5 gives 0.0002 + 0.0008 * 0.5 = 0.0006 dollars.
engine::AdInfo SimulatedAdNetwork::Info(const std::string& adUnitId, double minRevenue, double maxRevenue) {
    const double u = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    return {adUnitId, NetworkName, minRevenue + (maxRevenue - minRevenue) * u, "estimated"};
}

// Looked up at each use, so no canvas pointer is kept from one scene to the next.
engine::GameObject* SimulatedAdNetwork::FindCanvas() const {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    engine::Canvas* canvas = scene->FindObjectOfType<engine::Canvas>();
    return canvas ? &canvas->gameObject() : nullptr;
}

// The host's key and user id mean nothing to house adverts.
void SimulatedAdNetwork::SetSdkKey(const std::string&) {}
void SimulatedAdNetwork::SetUserId(const std::string&) {}

void SimulatedAdNetwork::InitializeSdk() {
    // The flag is never cleared, so it turns away repeat calls both during the delay and after it.
    if (initializing_) {
        engine::Log::Warning("ads: the SDK is already initialized");
        return;
    }
    initializing_ = true;
    After(settings_.init, [this] {
        // Set before the event, so a handler can request adverts at once and the configuration
        // carries its country.
        initialized_ = true;
        OnSdkInitialized.Raise(GetSdkConfiguration());
    });
}

void SimulatedAdNetwork::ShowMediationDebugger() {
    engine::Log::Info("ads: the simulated network has no mediation debugger (settings " + settings_.Text() + ")");
}

engine::AdSdkConfiguration SimulatedAdNetwork::GetSdkConfiguration() const {
    // House adverts are the same everywhere; the desktop stands for the game's main market.
    return {initialized_ ? "US" : ""};
}

void SimulatedAdNetwork::CreateBanner(const std::string& adUnitId, engine::BannerPosition) {
    if (!initialized_) {
        After(0, [this, adUnitId] { Banner.OnAdLoadFailed.Raise(adUnitId, {NotInitialized, "the SDK is not initialized"}); });
        return;
    }
    bannerUnit_ = adUnitId;
    LoadBanner();
}

// Each failure queues the next try, so the latency counts every time: with a latency of 1 and a
// retry of 10, failures come at about 1, 12 and 23 seconds.
void SimulatedAdNetwork::LoadBanner() {
    After(settings_.latency, [this] {
        if (!Draw(settings_.fill)) {
            if (!bannerFailed_) {
                char every[32];
                std::snprintf(every, sizeof every, "%g", settings_.retry);
                engine::Log::Info(std::string("ads: the banner found no fill; the network tries again every ") + every + " s");
            }
            bannerFailed_ = true;
            Banner.OnAdLoadFailed.Raise(bannerUnit_, {NoFill, "No fill"});
            After(settings_.retry, [this] { LoadBanner(); });
            return;
        }
        // Set before the event, so a handler that calls ShowBanner can get the banner built there
        // and then.
        bannerLoaded_ = true;
        bannerInfo_ = Info(bannerUnit_, BannerRevenueMin, BannerRevenueMax);
        Banner.OnAdLoaded.Raise(bannerUnit_, bannerInfo_);
        RefreshBanner();
    });
}

void SimulatedAdNetwork::ShowBanner(const std::string& adUnitId) {
    if (adUnitId != bannerUnit_) {
        engine::Log::Warning("ads: no banner was created for '" + adUnitId + "'");
        return;
    }
    bannerWanted_ = true;
    RefreshBanner();
}

// A banner is on screen once it has loaded and been asked for, whichever comes first.
void SimulatedAdNetwork::RefreshBanner() {
    if (!bannerLoaded_ || !bannerWanted_ || banner_) return;
    engine::GameObject* canvas = FindCanvas();
    // The wish stays recorded without a canvas, and the next ShowBanner call tries again.
    if (!canvas) return;
    std::weak_ptr<SimulatedAdNetwork> weak = weak_from_this();
    // The banner belongs to the canvas and may outlive the network, hence the weak pointer. The
    // queued action can use a raw one, as it lives inside the network.
    banner_ = &AdBanner::Build(*canvas, look_, [weak] {
        if (auto self = weak.lock()) {
            self->After(0, [raw = self.get()] { raw->Banner.OnAdClicked.Raise(raw->bannerUnit_, raw->bannerInfo_); });
        }
    });
    engine::Log::Info("ads: the banner is on screen");
    After(0, [this] { Banner.OnAdRevenuePaid.Raise(bannerUnit_, bannerInfo_); });
}

void SimulatedAdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    if (!initialized_) {
        After(0, [this, adUnitId] { Rewarded.OnAdLoadFailed.Raise(adUnitId, {NotInitialized, "the SDK is not initialized"}); });
        return;
    }
    // One slot serves all rewarded units, so a load is refused while another is loading or ready,
    // even under a different id.
    if (rewarded_ != Slot::Empty) {
        engine::Log::Warning("ads: a rewarded advert is already " +
                             std::string(rewarded_ == Slot::Loading ? "loading" : "loaded"));
        return;
    }
    rewarded_ = Slot::Loading;
    rewardedUnit_ = adUnitId;
    After(settings_.latency, [this, adUnitId] {
        if (!Draw(settings_.fill)) {
            // Emptied before the event, so a handler can ask for a new load straight away; unlike
            // the banner, nothing retries here.
            rewarded_ = Slot::Empty;
            Rewarded.OnAdLoadFailed.Raise(adUnitId, {NoFill, "No fill"});
            return;
        }
        rewarded_ = Slot::Ready;
        rewardedInfo_ = Info(adUnitId, RewardedRevenueMin, RewardedRevenueMax);
        Rewarded.OnAdLoaded.Raise(adUnitId, rewardedInfo_);
    });
}

bool SimulatedAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    return rewarded_ == Slot::Ready && adUnitId == rewardedUnit_;
}

void SimulatedAdNetwork::ShowRewardedAd(const std::string& adUnitId) {
    auto fail = [this, adUnitId](int code, const char* message, engine::AdInfo info) {
        // Only the pointer to message is captured, so callers must pass text that outlives the
        // queue, such as a literal.
        After(0, [this, adUnitId, code, message, info] {
            Rewarded.OnAdDisplayFailed.Raise(adUnitId, {code, message}, info);
        });
    };
    // Never two adverts on screen.
    if (showing_) return fail(AlreadyShowing, "another advert is showing", {adUnitId, NetworkName, 0, "undefined"});
    if (!IsRewardedAdReady(adUnitId)) return fail(NotReady, "no advert is ready", {adUnitId, NetworkName, 0, "undefined"});
    // The advert is used up by the show, whether or not it displays.
    const engine::AdInfo info = rewardedInfo_;
    // Both change before the queued display: a second show in the same frame fails as already
    // showing, while the next advert can start loading.
    rewarded_ = Slot::Empty;
    showing_ = true;
    After(0, [this, adUnitId, info] {
        engine::GameObject* canvas = FindCanvas();
        // Without a canvas the draw is skipped and uses up no random number.
        if (!canvas || Draw(settings_.fail)) {
            showing_ = false;
            Rewarded.OnAdDisplayFailed.Raise(adUnitId, {DisplayFailed, canvas ? "the advert failed to display" : "no canvas to show the advert on"}, info);
            return;
        }
        Display(*canvas, adUnitId, info);
    });
}

void SimulatedAdNetwork::Display(engine::GameObject& canvas, const std::string& adUnitId, const engine::AdInfo& info) {
    AdOverlay& overlay = AdOverlay::Build(canvas, look_);
    std::weak_ptr<SimulatedAdNetwork> weak = weak_from_this();
    overlay.onClose = [weak] {
        if (auto self = weak.lock()) self->CloseOverlay();
    };
    overlay_ = &overlay;
    onScreen_ = true;
    shownUnit_ = adUnitId;
    // Copied because rewardedInfo_ may be overwritten by the next load while this advert is still
    // up.
    shownInfo_ = info;
    shownUntil_ = now_ + settings_.length;
    rewardEarned_ = false;
    overlay.ShowSecondsLeft(settings_.length);
    Rewarded.OnAdDisplayed.Raise(adUnitId, info);
    Rewarded.OnAdRevenuePaid.Raise(adUnitId, info);
}

// Reached from the overlay's close callback or from Advance when the overlay has vanished, in
// which case there is nothing to destroy. Clearing onScreen_ stops Advance from closing it again.
void SimulatedAdNetwork::CloseOverlay() {
    if (AdOverlay* overlay = overlay_.Get()) {
        engine::GameObject& o = overlay->gameObject();
        if (engine::Scene* scene = o.scene()) scene->Destroy(o);
    }
    overlay_.Reset();
    onScreen_ = false;
    // Hidden arrives in the next I/O phase; until then a new show still finds the advert on screen.
    After(0, [this, unit = shownUnit_, info = shownInfo_] {
        // Cleared before the event, so a handler of hidden can show the next advert.
        showing_ = false;
        Rewarded.OnAdHidden.Raise(unit, info);
    });
}

std::optional<double> SimulatedAdNetwork::OverlaySecondsLeft() const {
    if (!overlay_) return std::nullopt;
    // The overlay outlasts its countdown, so the difference can go below zero.
    return std::max(0.0, shownUntil_ - now_);
}

}  // namespace platform
