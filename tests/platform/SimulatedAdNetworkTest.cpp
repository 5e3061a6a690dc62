// The desktop's advert network on a real scene with stepped frames: when its answers come, how
// often loads fill, what a watched, an early-closed and a failed advert report, and that its
// overlay owns the screen while it shows.
#include "platform/SimulatedAdNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../engine/SceneServices.h"
#include "engine/services/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/AdBanner.h"

namespace {

using platform::AdNetworkSettings;
using platform::SimulatedAdNetwork;

// The delays below are whole multiples of this step, so a test can stop one frame before an answer
// is due and then take the frame that brings it.
constexpr float Frame = 0.1f;
const std::string Unit = "rewarded-unit";
const std::string BannerUnit = "banner-unit";

// With the defaults each load fills and no show fails. The timings are short and fixed because the
// tests count frames against them: 10 to initialize, 15 for a load, 30 for the advert itself.
AdNetworkSettings Quick(double fill = 1, double fail = 0) {
    AdNetworkSettings s;
    s.init = 1;
    s.latency = 1.5;
    s.fill = fill;
    s.length = 3;
    s.fail = fail;
    return s;
}

class SimulatedAdNetworkTest : public ::testing::Test {
protected:
    // A canvas with a button over all of it, as the game's floor and HUD lie under an advert.
    void Make(AdNetworkSettings settings, uint64_t seed = 7) {
        // Kept so tests can add siblings of the overlay and count its children. It points into the
        // current scene, so it is stale between Again() and the next Make().
        canvas = &engine::Canvas::Create(Scene()).gameObject();
        engine::GameObject& under = Scene().CreateObject("Under", canvas);
        under.transform().Stretch();
        under.AddComponent<engine::Image>();
        // The count shows whether a click fell through an advert or banner to the game beneath it.
        under.AddComponent<engine::Button>().onClick.AddListener([this] { ++underClicks; });
        events = std::make_unique<engine::EventSystem>(Scene());
        // Input runs as part of each stepped frame. The lambda reads the events member at that
        // moment, so an event system must exist whenever the scene steps.
        Scene().inputPhase = [this] { events->ProcessFrame(); };
        network = std::make_shared<SimulatedAdNetwork>(settings, seed);
        network->Attach(Scene());
        // Subscribed before the scene starts, so no answer can come before the journal listens.
        Journal(*network);
        Scene().Start();
    }
    // Writes the different events into one list in order of arrival, so a single comparison checks
    // what was reported, how often and in which order. Rewarded failures carry their code, as in
    // "load failed 204"; a banner failure is noted without one.
    void Journal(SimulatedAdNetwork& n) {
        auto line = [this](std::string what) { journal.push_back(what); };
        n.OnSdkInitialized.Subscribe([line](const engine::AdSdkConfiguration&) { line("initialized"); });
        n.Rewarded.OnAdLoaded.Subscribe([line](const std::string&, const engine::AdInfo&) { line("loaded"); });
        n.Rewarded.OnAdLoadFailed.Subscribe(
            [line](const std::string&, const engine::AdErrorInfo& e) { line("load failed " + std::to_string(e.code)); });
        n.Rewarded.OnAdDisplayed.Subscribe([line](const std::string&, const engine::AdInfo&) { line("displayed"); });
        n.Rewarded.OnAdRevenuePaid.Subscribe([this, line](const std::string&, const engine::AdInfo& info) {
            // The whole record is kept because the journal line says only that revenue was
            // reported, not its unit, network or amount.
            revenue = info;
            line("revenue");
        });
        n.Rewarded.OnAdDisplayFailed.Subscribe([line](const std::string&, const engine::AdErrorInfo& e, const engine::AdInfo&) {
            line("display failed " + std::to_string(e.code));
        });
        n.Rewarded.OnAdReceivedReward.Subscribe(
            [line](const std::string&, const engine::AdReward&, const engine::AdInfo&) { line("reward"); });
        n.Rewarded.OnAdHidden.Subscribe([line](const std::string&, const engine::AdInfo&) { line("hidden"); });
        n.Banner.OnAdLoaded.Subscribe([line](const std::string&, const engine::AdInfo&) { line("banner loaded"); });
        n.Banner.OnAdLoadFailed.Subscribe([line](const std::string&, const engine::AdErrorInfo&) { line("banner failed"); });
        n.Banner.OnAdClicked.Subscribe([line](const std::string&, const engine::AdInfo&) { line("banner clicked"); });
    }
    // Turns seconds into whole frames. The added 0.5 rounds to the nearest count: 0.1f is slightly
    // more than 0.1, so 1 / Frame is just under 10 and plain truncation would step 9 frames
    // instead of 10.
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s / Frame + 0.5); i < n; ++i) Scene().Step(Frame);
    }
    // Initialized and holding a loaded rewarded advert.
    void Ready() {
        // Needs settings with the timings and full fill of Quick(), since the waits here match its
        // 1 s and 1.5 s exactly.
        network->InitializeSdk();
        Seconds(1);
        network->LoadRewardedAd(Unit);
        Seconds(1.5);
        ASSERT_TRUE(network->IsRewardedAdReady(Unit));
        // Drops "initialized" and "loaded", so a test's expected lines begin with its own show.
        // The ASSERT above leaves only this helper when it fails, not the test that called it.
        journal.clear();
    }
    // Looked up afresh on each call, because the overlay comes and goes with each advert; null
    // means none is on screen.
    engine::GameObject* Overlay() const { return Scene().FindByPath("Canvas/AdOverlay"); }
    std::string Countdown() const {
        engine::GameObject* o = Scene().FindByPath("Canvas/AdOverlay/Countdown");
        // The placeholder makes a comparison fail with readable text when no overlay is up,
        // instead of dereferencing null.
        return o ? o->GetComponent<engine::Text>()->text() : "(none)";
    }
    void TapClose() {
        engine::GameObject* close = Scene().FindByPath("Canvas/AdOverlay/Close");
        ASSERT_NE(close, nullptr);
        events->Tap(*close);
        // The tap's outcome reaches the journal with a frame, so callers can check for "hidden"
        // right after this returns.
        Scene().Step(Frame);
    }
    using Lines = std::vector<std::string>;
    engine::Scene& Scene() const { return *services.scene; }
    // A fresh scene and network for the next case of a table.
    void Again() {
        // The event system and the network were built on the old scene, so they go before it is
        // replaced. Make() must follow before anything steps. underClicks is not reset and adds up
        // over the cases of a table.
        journal.clear();
        events.reset();
        network.reset();
        services.NewScene();
    }

    // Declared first and so destroyed last: the scene outlives the fixture's event system and
    // network, which work on it.
    enginetest::SceneServices services;
    engine::GameObject* canvas = nullptr;
    std::unique_ptr<engine::EventSystem> events;
    std::shared_ptr<SimulatedAdNetwork> network;
    Lines journal;
    engine::AdInfo revenue;
    int underClicks = 0;
};

TEST_F(SimulatedAdNetworkTest, InitializesAfterItsDelayAndAnswersLoadsAfterTheLatency) {
    Make(Quick());
    // Before the SDK is up a load fails at once and nothing is ready.
    network->LoadRewardedAd(Unit);
    EXPECT_TRUE(journal.empty()) << "an answer never comes inside the call";
    Scene().Step(Frame);
    EXPECT_EQ(journal, Lines({"load failed -1"}));
    journal.clear();

    network->InitializeSdk();
    // Nine of the ten frames the start-up takes; the tenth, below, brings the answer.
    Seconds(0.9);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(network->GetSdkConfiguration().countryCode, "");
    Seconds(0.1);
    EXPECT_EQ(journal, Lines({"initialized"}));
    EXPECT_EQ(network->GetSdkConfiguration().countryCode, "US");

    network->LoadRewardedAd(Unit);
    // Fourteen of the load's fifteen frames, so an answer that comes early is caught as well as
    // one that comes late.
    Seconds(1.4);
    EXPECT_FALSE(network->IsRewardedAdReady(Unit));
    Seconds(0.1);
    EXPECT_EQ(journal, Lines({"initialized", "loaded"}));
    EXPECT_TRUE(network->IsRewardedAdReady(Unit));
    EXPECT_FALSE(network->IsRewardedAdReady("another-unit"));
}

// Loads again and again, each after the last answer; returns the answers.
std::vector<std::string> LoadMany(SimulatedAdNetwork& n, engine::Scene& scene, const std::vector<std::string>& journal, int count) {
    n.InitializeSdk();
    // Twelve frames cover the ten that initialization takes under Quick(), so the first load is
    // not refused for coming too early.
    for (int i = 0; i < 12; ++i) scene.Step(Frame);
    for (int i = 0; i < count; ++i) {
        // journal refers to the fixture's own list, which the subscriptions append to while the
        // scene steps. Growth past this size is the sign that the load was answered.
        const size_t before = journal.size();
        n.LoadRewardedAd(Unit);
        while (journal.size() == before) scene.Step(Frame);
        // Use the advert up so the next load is a fresh one.
        if (n.IsRewardedAdReady(Unit)) {
            n.ShowRewardedAd(Unit);
            scene.Step(Frame);
            // Closed long before its 3 s are over. The frame after the tap delivers "hidden"
            // before the next round takes its size; arriving later, that line would be mistaken
            // for the next load's answer.
            if (auto* close = scene.FindByPath("Canvas/AdOverlay/Close")) engine::EventSystem::Current()->Tap(*close);
            scene.Step(Frame);
        }
    }
    std::vector<std::string> answers;
    for (const auto& line : journal) {
        // Showing and closing adverts left "displayed", "revenue" and "hidden" in the journal too;
        // only the lines that answer a load are kept. rfind with position 0 tests for a prefix, so
        // any error code matches.
        if (line == "loaded" || line.rfind("load failed", 0) == 0) answers.push_back(line);
    }
    return answers;
}

TEST_F(SimulatedAdNetworkTest, FillIsTheShareOfLoadsThatSucceedAndASeedRepeatsThem) {
    struct Case {
        double fill;
        double low, high;
    };
    // No fill and full fill must be exact. For 0.3 the bounds allow 44 to 76 filled loads out of
    // 200, around an expected 60; the fixed seed makes the outcome the same on each run.
    for (const Case c : {Case{0, 0, 0}, Case{0.3, 0.22, 0.38}, Case{1, 1, 1}}) {
        SCOPED_TRACE(c.fill);
        Again();
        Make(Quick(c.fill), 11);
        const Lines answers = LoadMany(*network, Scene(), journal, 200);
        ASSERT_EQ(answers.size(), 200u);
        int filled = 0;
        for (const auto& a : answers) {
            filled += a == "loaded";
            if (a != "loaded") {
                // Pins the reason as well as the count: a load refused because the SDK was not up
                // would read "load failed -1" and must not pass for a lack of fill.
                EXPECT_EQ(a, "load failed 204");
            }
        }
        EXPECT_GE(filled / 200.0, c.low);
        EXPECT_LE(filled / 200.0, c.high);
    }
}

TEST_F(SimulatedAdNetworkTest, TheSameSeedGivesTheSameLoadsAndAnotherSeedOthers) {
    auto run = [this](uint64_t seed) {
        Again();
        Make(Quick(0.5), seed);
        // Returns a list of its own, so the first run's answers survive the next run clearing the
        // journal.
        return LoadMany(*network, Scene(), journal, 40);
    };
    const Lines first = run(3);
    EXPECT_EQ(run(3), first);
    EXPECT_NE(run(4), first);
}

TEST_F(SimulatedAdNetworkTest, WatchedToTheEndRewardsBeforeItIsHidden) {
    Make(Quick());
    Ready();
    network->ShowRewardedAd(Unit);
    EXPECT_FALSE(network->IsRewardedAdReady(Unit)) << "the show uses the advert up";
    Scene().Step(Frame);
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(journal, Lines({"displayed", "revenue"}));
    EXPECT_EQ(revenue.adUnitId, Unit);
    EXPECT_EQ(revenue.networkName, SimulatedAdNetwork::NetworkName);
    EXPECT_EQ(revenue.revenuePrecision, "estimated");
    EXPECT_GT(revenue.revenue, 0.0);
    EXPECT_LT(revenue.revenue, 0.1);

    // The frame that put the overlay up did not count towards its 3 s, so these 30 frames end
    // exactly when the reward is due.
    Seconds(3);
    EXPECT_EQ(journal, Lines({"displayed", "revenue", "reward"}));
    EXPECT_EQ(Countdown(), "Reward earned");
    Seconds(2);   // an earned advert stays until it is closed
    ASSERT_NE(Overlay(), nullptr);
    // Two seconds past the end the time left rests at zero rather than going negative. Zero means
    // an earned advert still on screen; an empty value, checked at the end, means no overlay.
    EXPECT_EQ(network->OverlaySecondsLeft(), 0.0);
    TapClose();
    EXPECT_EQ(journal, Lines({"displayed", "revenue", "reward", "hidden"}));
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_FALSE(network->OverlaySecondsLeft().has_value());
}

TEST_F(SimulatedAdNetworkTest, ClosedEarlyByTheControlOrEscapeIsHiddenWithoutReward) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close control");
        Again();
        Make(Quick());
        Ready();
        network->ShowRewardedAd(Unit);
        // One frame to display and 19 of watching: 1.9 s of the 3 s have passed, so the reward is
        // still 1.1 s away.
        Seconds(2);
        if (escape) {
            EXPECT_TRUE(events->Cancel());
            Scene().Step(Frame);
        } else {
            TapClose();
        }
        // Runs well past the moment the reward would have come, so a countdown that outlived its
        // overlay would show up in the journal.
        Seconds(3);
        EXPECT_EQ(journal, Lines({"displayed", "revenue", "hidden"}));
        EXPECT_EQ(Overlay(), nullptr);
        EXPECT_EQ(underClicks, 0);
    }
}

TEST_F(SimulatedAdNetworkTest, ShowsThatCannotDisplayFailWithoutAnOverlay) {
    struct Case {
        const char* name;
        double fail;
        bool loaded;
        const char* expected;
    };
    for (const Case c : {Case{"display failure", 1, true, "display failed -4205"},
                         Case{"nothing loaded", 0, false, "display failed -24"}}) {
        SCOPED_TRACE(c.name);
        Again();
        // Fill stays at 1, so in the first case the advert does load and the failure belongs to
        // the show alone.
        Make(Quick(1, c.fail));
        if (c.loaded) {
            Ready();
        } else {
            network->InitializeSdk();
            Seconds(1);
            journal.clear();
        }
        network->ShowRewardedAd(Unit);
        Seconds(5);
        EXPECT_EQ(journal, Lines({c.expected}));
        EXPECT_EQ(Overlay(), nullptr);
        // A show that fails to display still uses the advert up, unlike one refused because
        // another overlay is open, which keeps it.
        EXPECT_FALSE(network->IsRewardedAdReady(Unit));
    }
}

TEST_F(SimulatedAdNetworkTest, NeverTwoOverlays) {
    Make(Quick());
    Ready();
    network->ShowRewardedAd(Unit);
    Scene().Step(Frame);
    // The next advert loads while the first shows; showing it now fails.
    network->LoadRewardedAd(Unit);
    // The load takes 1.5 s of the first advert's 3 s, so that advert is still on screen when the
    // second show is asked for.
    Seconds(1.5);
    ASSERT_TRUE(network->IsRewardedAdReady(Unit));
    network->ShowRewardedAd(Unit);
    Scene().Step(Frame);
    EXPECT_EQ(journal, Lines({"displayed", "revenue", "loaded", "display failed -23"}));
    int overlays = 0;
    // Counted among the canvas's children, since a lookup by path gives one object and could not
    // reveal a second of the same name.
    for (const auto& child : canvas->children()) overlays += child->name == "AdOverlay";
    EXPECT_EQ(overlays, 1);
    EXPECT_TRUE(network->IsRewardedAdReady(Unit)) << "a refused show keeps the loaded advert";
}

TEST_F(SimulatedAdNetworkTest, TheOverlayTakesEveryClickAndStaysOnTop) {
    Make(Quick());
    Ready();
    network->ShowRewardedAd(Unit);
    Scene().Step(Frame);
    // A pop-up that opens while the advert shows goes under it.
    engine::GameObject& popup = Scene().CreateObject("Popup", canvas);
    popup.transform().Stretch();
    popup.AddComponent<engine::Image>();
    Scene().Step(Frame);
    // The pop-up was added last, which would put it above the advert; within one frame the overlay
    // is the last child again.
    EXPECT_EQ(canvas->children().back()->name, "AdOverlay");
    for (const engine::Vector2 p : {engine::Vector2{540, 960}, engine::Vector2{5, 5}, engine::Vector2{1075, 1000}}) {
        engine::GameObject* hit = events->Click(p);
        ASSERT_NE(hit, nullptr);
        // A prefix is enough, because the click may land on the overlay itself or on one of its
        // children.
        EXPECT_EQ(hit->Path().rfind("Canvas/AdOverlay", 0), 0u) << hit->Path();
    }
    Scene().Step(Frame);
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(journal, Lines({"displayed", "revenue"})) << "a click on the advert is not a close";
    TapClose();
    // The pop-up's stretched image would take the click in its turn. With it gone the button below
    // answers, which proves that the earlier count of zero came from the overlay and not from a
    // dead button.
    popup.SetActive(false);
    events->Click({540, 960});
    EXPECT_EQ(underClicks, 1);
}

TEST_F(SimulatedAdNetworkTest, CountdownShowsTheWholeSecondsLeft) {
    Make(Quick());
    Ready();
    network->ShowRewardedAd(Unit);
    Scene().Step(Frame);
    // The seconds are rounded up: 3.0 and 2.5 left both read 3, 1.9 reads 2 and 0.1 reads 1. The
    // text changes to "Reward earned" only when nothing is left.
    EXPECT_EQ(Countdown(), "Reward in 3 s");
    EXPECT_NEAR(*network->OverlaySecondsLeft(), 3.0, 1e-9);
    Seconds(0.5);
    EXPECT_EQ(Countdown(), "Reward in 3 s");
    Seconds(0.6);
    EXPECT_EQ(Countdown(), "Reward in 2 s");
    // Looser than the check above because eleven steps of 0.1f do not add up to exactly 1.1.
    EXPECT_NEAR(*network->OverlaySecondsLeft(), 1.9, 1e-6);
    Seconds(1.8);
    EXPECT_EQ(Countdown(), "Reward in 1 s");
    Seconds(0.1);
    EXPECT_EQ(Countdown(), "Reward earned");
}

TEST_F(SimulatedAdNetworkTest, BannerShowsAtTheBottomCentreOnceLoadedAndAsked) {
    Make(Quick());
    network->InitializeSdk();
    Seconds(1);
    network->CreateBanner(BannerUnit, engine::BannerPosition::BottomCenter);
    network->ShowBanner(BannerUnit);   // asked before it loaded: it shows when it does
    // The wait counts from CreateBanner, which starts the load itself; no separate load call is
    // made.
    Seconds(1.4);
    EXPECT_EQ(Scene().FindByPath("Canvas/AdBanner"), nullptr);
    Seconds(0.1);
    EXPECT_EQ(journal, Lines({"initialized", "banner loaded"}));
    engine::GameObject* banner = Scene().FindByPath("Canvas/AdBanner");
    ASSERT_NE(banner, nullptr);
    const engine::Rect r = banner->transform().WorldRect();
    // 540 is the middle of a canvas 1080 units wide, and y is 0 at the bottom edge.
    EXPECT_FLOAT_EQ(r.x + r.width / 2, 540);
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_FLOAT_EQ(r.height, platform::AdBanner::Height);
    events->Tap(*banner);
    Scene().Step(Frame);
    EXPECT_EQ(journal.back(), "banner clicked");
    EXPECT_EQ(underClicks, 0);
}

TEST_F(SimulatedAdNetworkTest, NoneFillsNoBanner) {
    AdNetworkSettings none;
    std::string error;
    ASSERT_TRUE(AdNetworkSettings::Parse("none", none, error));
    Make(none);
    network->InitializeSdk();
    Seconds(1);
    network->CreateBanner(BannerUnit, engine::BannerPosition::BottomCenter);
    network->ShowBanner(BannerUnit);
    network->LoadRewardedAd(Unit);
    Seconds(5);
    // The answers keep the order of the requests. "banner failed" must appear once, so this also
    // relies on the parsed settings not fitting a wait and a second load into these five seconds.
    EXPECT_EQ(journal, Lines({"initialized", "banner failed", "load failed 204"}));
    EXPECT_EQ(Scene().FindByPath("Canvas/AdBanner"), nullptr);
}

}  // namespace

// A mediation SDK keeps trying a banner that found no fill; the game never asks again.
TEST_F(SimulatedAdNetworkTest, ABannerThatFoundNoFillIsLoadedAgainUntilItShows) {
    auto log = std::make_shared<engine::CapturingLogSink>();
    // In place before the network is made, so the exact entry count at the end covers its whole
    // life.
    engine::Log::ScopedSink capture(log);
    AdNetworkSettings settings = Quick(0.5);
    settings.retry = 4;
    Make(settings, 10);   // with this seed the first two loads find no fill, the third fills
    network->InitializeSdk();
    Seconds(1);
    network->CreateBanner(BannerUnit, engine::BannerPosition::BottomCenter);
    network->ShowBanner(BannerUnit);
    Seconds(1.5);
    ASSERT_EQ(journal, Lines({"initialized", "banner failed"}));
    // Each try: the retry's wait, then the load's latency.
    Seconds(5.5);
    ASSERT_EQ(journal, Lines({"initialized", "banner failed", "banner failed"}));
    // One frame short of the third answer, so the banner must not be up yet.
    Seconds(5.4);
    EXPECT_EQ(Scene().FindByPath("Canvas/AdBanner"), nullptr);
    Seconds(0.1);
    EXPECT_EQ(journal, Lines({"initialized", "banner failed", "banner failed", "banner loaded"}));
    EXPECT_NE(Scene().FindByPath("Canvas/AdBanner"), nullptr);
    // Said once, not at every try.
    EXPECT_TRUE(log->Contains("ads: the banner found no fill; the network tries again every 4 s"));
    EXPECT_TRUE(log->Contains("ads: the banner is on screen"));
    // Two loads failed, yet there are two entries in all, one for the missing fill and one for the
    // banner appearing. Any further log line from the network would break this count.
    EXPECT_EQ(log->Entries().size(), 2u);
}
