// The game's advert manager and money button on the desktop's simulated network, in the real
// game scene with stepped frames: the banner comes up, a watched advert pays m + 2(m + 1), one
// closed early pays nothing, and a network that fills nothing only makes the manager back off.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../game/GameServicesFixture.h"
#include "CremaRun.h"
#include "engine/ads/AdSdk.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/AdsButton.h"
#include "game/AdsController.h"
#include "game/Controllers/Game/GameController.h"
#include "platform/AdBanner.h"
#include "platform/SimulatedAdNetwork.h"
#include "scene/GameScene.h"

namespace {

constexpr float Frame = 1.0f / 60;
const std::string Button = "Canvas/HUD/AdsButton/Button";

class AdsPlayTest : public GameServicesFixture {
protected:
    void Start(const std::string& ads) {
        CoffeeFactoryLoader::SetPath((folder / "CoffeeFactory").string());
        store->SetFloat("Money", 1000);
        platform::AdNetworkSettings settings;
        std::string error;
        ASSERT_TRUE(platform::AdNetworkSettings::Parse(ads, settings, error)) << error;
        network = std::make_shared<platform::SimulatedAdNetwork>(settings, 5);
        previousSdk = engine::AdSdk::Install(network);
        scene = std::make_unique<engine::Scene>();
        network->Attach(*scene);
        scene::GameSceneOptions options;
        options.floorBottom = platform::AdBanner::ReservedHeight();
        scene::BuildGameScene(*scene, options);
        events = std::make_unique<engine::EventSystem>(*scene);
        scene->inputPhase = [this] { events->ProcessFrame(); };
        network->Rewarded.OnAdLoadFailed.Subscribe(
            [this](const std::string&, const engine::AdErrorInfo&) { failedAt.push_back(scene->time().time); });
        scene->Start();
    }
    void TearDown() override {
        events.reset();
        scene.reset();
        engine::AdSdk::Install(previousSdk);
        GameServicesFixture::TearDown();
    }
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s / Frame + 0.5); i < n; ++i) scene->Step(Frame);
    }
    void Tap(const std::string& path) {
        engine::GameObject* o = scene->FindByPath(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_EQ(events->Tap(*o), o) << path;
        scene->Step(Frame);
    }
    // The money just before and just after the reward's callbacks ran, in the same raise.
    void WatchReward() {
        network->Rewarded.OnAdReceivedReward.Subscribe(
            [this](const std::string&, const engine::AdReward&, const engine::AdInfo&) { after = GameController::Instance()->Money(); });
    }

    std::shared_ptr<platform::SimulatedAdNetwork> network;
    std::shared_ptr<engine::AdSdk> previousSdk;
    std::unique_ptr<engine::EventSystem> events;
    std::vector<double> failedAt;
    float before = -1, after = -1;
};

TEST_F(AdsPlayTest, AnAdvertWatchedToTheEndPaysTwiceTheMoneyPlusTwo) {
    // Subscribed before the manager: it reads the money before the reward.
    Start("init=0.5,latency=1,fill=1,length=3");
    network->Rewarded.OnAdReceivedReward.Subscribe(
        [this](const std::string&, const engine::AdReward&, const engine::AdInfo&) { before = GameController::Instance()->Money(); });
    Seconds(2);
    WatchReward();
    EXPECT_NE(scene->FindByPath("Canvas/AdBanner"), nullptr) << "the banner is up within a few seconds";
    ASSERT_TRUE(scene->FindByPath(Button)->activeSelf());
    Tap(Button);
    ASSERT_NE(scene->FindByPath("Canvas/AdOverlay"), nullptr);
    Seconds(3);
    Tap("Canvas/AdOverlay/Close");
    EXPECT_GE(before, 1000.0f);
    EXPECT_EQ(after, AdsButton::RewardedMoney(before));
    EXPECT_EQ(scene->FindByPath("Canvas/AdOverlay"), nullptr);
    Seconds(1.1);
    EXPECT_TRUE(AdsController::Instance()->IsRewardedReady()) << "the next advert loaded after the close";
}

TEST_F(AdsPlayTest, AnAdvertClosedEarlyPaysNothing) {
    Start("init=0.5,latency=1,fill=1,length=3");
    Seconds(2);
    WatchReward();
    const float money = GameController::Instance()->Money();
    Tap(Button);
    Seconds(1);
    Tap("Canvas/AdOverlay/Close");
    Seconds(5);
    EXPECT_EQ(after, -1.0f) << "no reward was raised";
    EXPECT_LT(GameController::Instance()->Money(), 2 * money) << "a few cups at most";
}

TEST_F(AdsPlayTest, ANetworkThatFillsNothingOnlyMakesTheManagerBackOff) {
    Start("none");
    Seconds(40);
    EXPECT_EQ(scene->FindByPath("Canvas/AdBanner"), nullptr);
    EXPECT_EQ(scene->FindByPath("Canvas/AdOverlay"), nullptr);
    EXPECT_FALSE(scene->FindByPath(Button)->activeSelf());
    // Answers after the latency; reloads 2, 4, 8 and 16 seconds after each failure.
    ASSERT_GE(failedAt.size(), 4u);
    const std::vector<double> gaps = {failedAt[1] - failedAt[0], failedAt[2] - failedAt[1], failedAt[3] - failedAt[2]};
    EXPECT_NEAR(gaps[0], 2 + 1.5, 0.05);
    EXPECT_NEAR(gaps[1], 4 + 1.5, 0.05);
    EXPECT_NEAR(gaps[2], 8 + 1.5, 0.05);
}

}  // namespace

// The same through crema's command line: a headless replay with --ads, read from its dump.
namespace {

class AdsReplayTest : public ::testing::Test {
protected:
    std::map<std::string, nlohmann::json> Play(const std::string& ads, const std::string& script, int frames,
                                               const std::string& name) {
        const std::string dump = folder / (name + ".json");
        std::vector<std::string> args = {"--headless", "--seed", "7", "--clock", "2026-01-01T12:00:00",
                                         "--data-dir", folder / (name + "-data"), "--frames", std::to_string(frames),
                                         "--input", folder.Write(name + ".txt", script), "--dump", dump};
        if (!ads.empty()) {
            args.push_back("--ads");
            args.push_back(ads);
        }
        EXPECT_EQ(apptest::RunApp(args), 0);
        return apptest::ReadDump(dump);
    }
    static double Money(std::map<std::string, nlohmann::json>& objects) { return objects["Canvas"]["game"]["money"]; }

    apptest::TempFolder folder;
    engine::Log::ScopedSink logScope{std::make_shared<engine::CapturingLogSink>()};
};

const std::string Quick = "init=0.5,latency=1,fill=1,length=3";
// The button is tapped at frame 150 (2.5 s, the advert has loaded); the advert runs 180 frames.
const std::string TapButton = "150 tap Canvas/HUD/AdsButton/Button\n";
// Later, once the first cups have paid: at frame 900 (15 s), closed early at 950 or at 1085.
const std::string TapLate = "900 tap Canvas/HUD/AdsButton/Button\n";

TEST_F(AdsReplayTest, TheBannerAndTheCountdownAreInTheDump) {
    auto objects = Play(Quick, TapButton, 200, "countdown");
    EXPECT_TRUE(objects["Canvas/AdBanner"]["activeInHierarchy"]);
    EXPECT_EQ(objects["Canvas/AdOverlay/Countdown"]["text"], "Reward in 3 s");
    EXPECT_TRUE(objects.contains("Canvas/AdOverlay/Close"));
}

TEST_F(AdsReplayTest, WatchedPaysClosedEarlyPaysNothingAndNoneChangesNothing) {
    auto untouched = Play(Quick, "", 1100, "untouched");
    auto watched = Play(Quick, TapLate + "1085 tap Canvas/AdOverlay/Close\n", 1100, "watched");
    auto early = Play(Quick, TapLate + "950 tap Canvas/AdOverlay/Close\n", 1100, "early");
    auto none = Play("none", "", 1100, "none");
    const double m = Money(untouched);
    ASSERT_GT(m, 0);
    // m + 2(m' + 1) at the reward, m' being the money then (at most m, the cups pay alike).
    EXPECT_GT(Money(watched), m + 2);
    EXPECT_LE(Money(watched), m + 2 * (m + 1));
    EXPECT_FALSE(watched.contains("Canvas/AdOverlay"));
    EXPECT_EQ(Money(early), m);
    EXPECT_FALSE(early.contains("Canvas/AdOverlay"));
    EXPECT_EQ(Money(none), m);
    EXPECT_FALSE(none.contains("Canvas/AdBanner"));
    EXPECT_FALSE(none["Canvas/HUD/AdsButton/Button"]["active"]);
}

}  // namespace

namespace {

// The "no reward" answer of an advert closed early comes a moment after the close, when the next
// advert has already loaded: the button that asked must still become clickable again.
TEST_F(AdsReplayTest, ABoostButtonIsClickableAgainAfterItsAdvertWasClosedEarly) {
    auto objects = Play("init=0,latency=0,fill=1,length=1",
                        "10 tap Canvas/BoostBar/RevenueBoost\n40 tap Canvas/AdOverlay/Close\n", 400, "boost-early");
    ASSERT_TRUE(objects["AdsController"]["ads"]["rewardedReady"]);
    EXPECT_FALSE(objects.contains("Canvas/AdOverlay"));
    EXPECT_TRUE(objects["Canvas/BoostBar/RevenueBoost"]["interactable"]);
    EXPECT_TRUE(objects["Canvas/BoostBar/ProductionBoost"]["interactable"]);
}

}  // namespace

namespace {

// With a network that fills nothing the boost buttons stay greyed: a tap says why, briefly.
TEST_F(AdsReplayTest, ATapOnAGreyedBoostButtonShowsABriefMessage) {
    const std::string tap = "10 tap Canvas/BoostBar/RevenueBoost\n";
    auto soon = Play("none", tap, 40, "toast-soon");
    EXPECT_TRUE(soon["Canvas/Toast"]["activeInHierarchy"]);
    EXPECT_EQ(soon["Canvas/Toast/Text"]["text"], "No advert available right now, try again soon");
    auto later = Play("none", tap, 200, "toast-later");
    EXPECT_FALSE(later["Canvas/Toast"]["activeInHierarchy"]) << "faded within about two seconds";
}

}  // namespace
