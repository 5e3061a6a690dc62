/*
 * Drives the advert controller through a scripted SDK whose events the tests raise by hand, while
 * stepping frames lets its timed waits run out. Requests come in two ways, as direct calls with
 * callbacks or over the event bus with one boolean result, and both end in the same SDK show. An
 * advert goes through load, show, display, reward and close, and the tests vary the order and
 * leave steps out. The fixture's Start has to come first, and rewarded adverts are offered only
 * after the SDK reports that it is initialized.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "engine/ui/SceneDump.h"

namespace {

// Hears the bus's side of the exchange as an advert button would.
class ExchangeListener : public engine::ComponentOf<ExchangeListener> {
public:
    // One entry per result event, so comparing the whole list checks the number of answers as well
    // as their value.
    std::vector<bool> results;
    // GameController.RewardedLoaded as each RewardedAdsLoaded found it.
    std::vector<bool> loadedSeen;

    // Awake runs while the component is being added, so the listener hears events without a frame
    // in between.
    void Awake() override {
        Events::RewardedAdsResult.Subscribe(this, &ExchangeListener::OnResult);
        Events::RewardedAdsLoaded.Subscribe(this, &ExchangeListener::OnLoaded);
    }
    // The bus lives on after the scene, so a handler left behind would be called on a destroyed
    // component.
    void OnDestroy() override {
        Events::RewardedAdsResult.Unsubscribe(this, &ExchangeListener::OnResult);
        Events::RewardedAdsLoaded.Unsubscribe(this, &ExchangeListener::OnLoaded);
    }
    void OnResult(bool result) { results.push_back(result); }
    // Reads the flag during the event: the controller has to update RewardedLoaded before it
    // raises the event, or listeners see the old value.
    void OnLoaded() { loadedSeen.push_back(GameController::Instance()->RewardedLoaded); }
};

class AdsControllerTest : public AdsFixture {
protected:
    ExchangeListener& Listen() { return scene->CreateObject("Listener").AddComponent<ExchangeListener>(); }
};

TEST_F(AdsControllerTest, StartsTheSdkInOrderAndSetsUpEverythingOnlyOnceItIsInitialized) {
    AdsController& ads = Start();
    EXPECT_EQ(AdsController::Instance(), &ads);
    // The key and the user id have to be handed over before initialization begins; the list also
    // proves that nothing else was called yet.
    EXPECT_EQ(sdk->Names(), (std::vector<std::string>{"SetSdkKey", "SetUserId", "InitializeSdk"}));
    EXPECT_EQ(sdk->calls[0].arg, "key");
    EXPECT_EQ(sdk->calls[1].arg, "USER_ID");

    // Until the SDK says it is ready nothing loads, and an advert it happens to hold is not offered.
    sdk->ready = true;
    // Readiness needs both the controller's own initialized state and the SDK's answer, and here
    // only the second is true.
    EXPECT_FALSE(ads.IsRewardedReady());
    ads.ShowRewardedAd([] {});
    EXPECT_EQ(sdk->Count("ShowRewardedAd"), 0);
    sdk->ready = false;

    sdk->Initialized();
    EXPECT_TRUE(ads.Initialized());
    // This message is expected at Error level although it reports a success.
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "initialized"));
    EXPECT_EQ(sdk->Names(), (std::vector<std::string>{"SetSdkKey", "SetUserId", "InitializeSdk", "CreateBanner",
                                                      "LoadRewardedAd"}));
    EXPECT_EQ(sdk->calls[3].arg, "banner-unit");
    EXPECT_EQ(sdk->calls[4].arg, "reward-unit");
    // One handler for each of the six banner events; the sum would show a missing or doubled
    // subscription.
    EXPECT_EQ(sdk->Banner.OnAdLoaded.Count() + sdk->Banner.OnAdLoadFailed.Count() + sdk->Banner.OnAdClicked.Count() +
                  sdk->Banner.OnAdRevenuePaid.Count() + sdk->Banner.OnAdExpanded.Count() +
                  sdk->Banner.OnAdCollapsed.Count(),
              6u);

    // Creating the banner does not show it: ShowBanner waits for the banner's load event.
    EXPECT_FALSE(ads.BannerShown());
    sdk->BannerLoaded();
    EXPECT_TRUE(ads.BannerShown());
    EXPECT_EQ(sdk->Count("ShowBanner"), 1);
    EXPECT_EQ(sdk->calls.back().arg, "banner-unit");
}

TEST_F(AdsControllerTest, OpensTheMediationDebuggerOnlyWhenDebugging) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        // Cleared so that the count below covers this pass alone.
        sdk->calls.clear();
        Start(debug);
        sdk->Initialized();
        // The frames leave room for a delayed opening, and in the run without debugging they give
        // a wrong one time to show up.
        Frames(8);
        EXPECT_EQ(sdk->Count("ShowMediationDebugger"), debug ? 1 : 0);
    }
}

// The wait is 2 to the power of the attempt, with the exponent capped at 6: attempt 1 waits 2 s,
// attempt 6 waits 64 s, and attempt 7 waits 64 s again. The attempt counter itself is not capped.
TEST_F(AdsControllerTest, FailedLoadsAreRetriedAfterDoublingDelaysCappedAt64Seconds) {
    AdsController& ads = Start();
    sdk->Initialized();
    ASSERT_EQ(sdk->Count("LoadRewardedAd"), 1);

    // Fails one load and returns the seconds until the next load call, stepping a frame at a time.
    // The limit of 400 frames makes a missing retry fail the test instead of hanging it.
    auto delayAfterFailure = [&] {
        const double failedAt = Now();
        const int loadsBefore = sdk->Count("LoadRewardedAd");
        sdk->LoadFailed();
        for (int i = 0; i < 4 * 100 && sdk->Count("LoadRewardedAd") == loadsBefore; ++i) Frames(1);
        EXPECT_EQ(sdk->Count("LoadRewardedAd"), loadsBefore + 1);
        return sdk->TimesOf("LoadRewardedAd").back() - failedAt;
    };

    std::vector<double> delays;
    for (int i = 0; i < 7; ++i) delays.push_back(delayAfterFailure());
    EXPECT_EQ(delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
    EXPECT_EQ(ads.retryAttempt, 7);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "retry 7 in 64 s")) << "the back-off shows in the log";

    sdk->Loaded();
    // A successful load resets the counter, so the following failure waits 2 s again and not 64.
    EXPECT_EQ(ads.retryAttempt, 0);
    EXPECT_EQ(delayAfterFailure(), 2);
}

TEST_F(AdsControllerTest, ACloseOrADisplayFailureStartsTheNextLoadAtOnce) {
    struct Case {
        const char* name;
        std::function<void(ScriptedAdSdk&)> end;
    };
    const std::vector<Case> cases = {
        {"closed after the reward", [](ScriptedAdSdk& s) { s.Displayed(), s.Reward(), s.Hidden(); }},
        {"closed without the reward", [](ScriptedAdSdk& s) { s.Displayed(), s.Hidden(); }},
        {"display failed", [](ScriptedAdSdk& s) { s.DisplayFailed(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsController& ads = StartReady();
        ads.ShowRewardedAd([] {});
        // Counted after the show, so only a load started by the advert's end can make the
        // difference.
        const int loads = sdk->Count("LoadRewardedAd");
        c.end(*sdk);
        // No frame has been stepped since the end, so the load must start inside the SDK's event.
        // It must also be a single one, even when a reward came before the close.
        EXPECT_EQ(sdk->Count("LoadRewardedAd"), loads + 1);
    }
}

TEST_F(AdsControllerTest, OnlyTheCallbackOfTheShownAdvertRunsAndEachRewardRunsIt) {
    AdsController& ads = Start();
    sdk->Initialized();
    int a = 0;
    int b = 0;
    ads.ShowRewardedAd([&] { ++a; });   // nothing ready: nothing shown, A kept
    EXPECT_EQ(sdk->Count("ShowRewardedAd"), 0);

    sdk->Loaded();
    // The second request replaces the callback kept from the first, which would otherwise be paid
    // for an advert it never got.
    ads.ShowRewardedAd([&] { ++b; });
    EXPECT_EQ(sdk->Count("ShowRewardedAd"), 1);
    sdk->Displayed();
    sdk->Reward();
    sdk->Reward();   // a network that reports twice pays twice
    sdk->Hidden();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
}

// A close without a reward is not final at once, because some rewards arrive after it. The
// controller waits a short time before it runs the second callback, and a reward within that wait
// runs the first one instead.
TEST_F(AdsControllerTest, TheSecondCallbackRunsOnceWhenTheAdvertEndsWithoutItsReward) {
    struct Case {
        const char* name;
        bool ready;
        std::function<void(ScriptedAdSdk&)> play;
        int rewards;
        int withoutReward;
    };
    const std::vector<Case> cases = {
        {"not ready", false, [](ScriptedAdSdk&) {}, 0, 1},
        {"display failed", true, [](ScriptedAdSdk& s) { s.DisplayFailed(); }, 0, 1},
        {"closed unrewarded", true, [](ScriptedAdSdk& s) { s.Displayed(), s.Hidden(); }, 0, 1},
        {"rewarded then closed", true, [](ScriptedAdSdk& s) { s.Displayed(), s.Reward(), s.Hidden(); }, 1, 0},
        {"rewarded just after the close", true,
         [this](ScriptedAdSdk& s) {
             s.Displayed(), s.Hidden();
             // Two frames stay inside the wait, so the reward still counts.
             Frames(2);
             s.Reward();
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsController& ads = Start();
        sdk->Initialized();
        if (c.ready) sdk->Loaded();
        int rewards = 0;
        int withoutReward = 0;
        ads.ShowRewardedAd([&] { ++rewards; }, [&] { ++withoutReward; });
        c.play(*sdk);
        // Twenty frames outlast the wait, so a second callback that came late, or in addition to
        // the reward, would be counted.
        Frames(20);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(withoutReward, c.withoutReward);
    }
}

// Bus requests share the wait after the close but are answered once: a doubled reward gives a
// single true, whereas a direct callback would run twice.
TEST_F(AdsControllerTest, EachBusRequestGetsExactlyOneResultTrueOnlyForAnEarnedReward) {
    struct Case {
        const char* name;
        bool ready;
        std::function<void(ScriptedAdSdk&)> play;
        bool result;
    };
    const std::vector<Case> cases = {
        {"not ready", false, [](ScriptedAdSdk&) {}, false},
        {"display failed", true, [](ScriptedAdSdk& s) { s.DisplayFailed(); }, false},
        {"reward before the close", true, [](ScriptedAdSdk& s) { s.Displayed(), s.Reward(), s.Hidden(); }, true},
        {"reward within a second after the close", true,
         [this](ScriptedAdSdk& s) {
             s.Displayed(), s.Hidden();
             // Three frames are still within the second.
             Frames(3);
             s.Reward();
         },
         true},
        {"reward later than a second after the close", true,
         [this](ScriptedAdSdk& s) {
             s.Displayed(), s.Hidden();
             Frames(3);
             // Five frames in all pass the second, so false has already been sent. The reward that
             // follows must not add a second result.
             Frames(2);
             s.Reward();
         },
         false},
        {"closed without a reward", true, [](ScriptedAdSdk& s) { s.Displayed(), s.Hidden(); }, false},
        {"two rewards", true, [](ScriptedAdSdk& s) { s.Displayed(), s.Reward(), s.Reward(), s.Hidden(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        ExchangeListener& listener = Listen();
        sdk->Initialized();
        if (c.ready) sdk->Loaded();
        Events::RewardedAdsRequest_Call();
        // A count of one in each case relies on Start beginning with no earlier show calls
        // recorded.
        EXPECT_EQ(sdk->Count("ShowRewardedAd"), c.ready ? 1 : 0);
        c.play(*sdk);
        Frames(20);
        EXPECT_EQ(listener.results, std::vector<bool>{c.result});
    }
}

TEST_F(AdsControllerTest, TheResultWaitsForTheClose) {
    Start();
    ExchangeListener& listener = Listen();
    sdk->Initialized();
    sdk->Loaded();
    Events::RewardedAdsRequest_Call();
    sdk->Displayed();
    sdk->Reward();
    Frames(20);
    // The advert is still open, so even after many frames the earned reward is held back; the wait
    // is tied to the close and not to the reward.
    EXPECT_TRUE(listener.results.empty());
    sdk->Hidden();
    // With the reward already known there is nothing to wait for, and the answer comes within the
    // close event itself.
    EXPECT_EQ(listener.results, std::vector<bool>{true});
}

TEST_F(AdsControllerTest, ABusRequestDoesNotRunAnEarlierDirectCallback) {
    AdsController& ads = StartReady();
    int direct = 0;
    ads.ShowRewardedAd([&] { ++direct; });
    sdk->Displayed(), sdk->Reward(), sdk->Hidden();
    ASSERT_EQ(direct, 1);

    sdk->Loaded();
    // A bus request has no callback of its own, so the one left from the direct call must be
    // dropped, or this reward would pay it again.
    Events::RewardedAdsRequest_Call();
    sdk->Displayed(), sdk->Reward(), sdk->Hidden();
    EXPECT_EQ(direct, 1);
}

TEST_F(AdsControllerTest, RewardedLoadedFollowsReadinessOnEveryChange) {
    AdsController& ads = Start();
    ExchangeListener& listener = Listen();
    sdk->Initialized();
    // Initialization alone raises no RewardedAdsLoaded: the first check expects exactly one entry,
    // the one from the failed load.
    EXPECT_FALSE(game->RewardedLoaded);

    std::vector<bool> expected;
    // Each call expects exactly one further event since the last check, carrying the SDK's current
    // readiness. A change that raised it twice or not at all would make the lists differ from then
    // on.
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        expected.push_back(sdk->ready);
        EXPECT_EQ(listener.loadedSeen, expected);
        EXPECT_EQ(game->RewardedLoaded, ads.IsRewardedReady());
    };
    sdk->LoadFailed();
    check("load failed");
    sdk->Loaded();
    check("loaded");
    Events::RewardedAdsRequest_Call();
    check("shown");
    sdk->Displayed();
    // Display and close together add one event, so only one of the two may raise it.
    sdk->Hidden();
    check("closed");
    sdk->Loaded();
    check("loaded again");
    ads.ShowRewardedAd([] {});
    check("shown directly");
    sdk->Loaded();
    // Readiness is set by hand to show that after a failed display the flag follows the SDK's
    // answer and is not simply cleared. Only the flag is compared here, not the number of events.
    sdk->ready = true;
    sdk->DisplayFailed();
    EXPECT_EQ(game->RewardedLoaded, ads.IsRewardedReady());
}

TEST_F(AdsControllerTest, TheLatestManagerIsTheInstanceUntilItIsDestroyed) {
    AdsController& first = Start();
    EXPECT_EQ(AdsController::Instance(), &first);
    auto& second = scene->CreateObject("Second").AddComponent<AdsController>();
    EXPECT_EQ(AdsController::Instance(), &second);
    scene->DestroyImmediate(second.gameObject());
    // The first controller still exists, but the instance does not fall back to it, so callers
    // have to cope with null.
    EXPECT_EQ(AdsController::Instance(), nullptr);
}

TEST_F(AdsControllerTest, WithoutAnSdkItLogsOnceAndAnswersEveryRequestWithNo) {
    // The SDK is removed before Start, so the controller never sees one.
    engine::AdSdk::Install(nullptr);
    AdsController& ads = Start();
    ExchangeListener& listener = Listen();
    int withoutReward = 0;
    EXPECT_FALSE(ads.Initialized());
    EXPECT_FALSE(ads.IsRewardedReady());
    ads.ShowRewardedAd([] {});
    // Even without an SDK a caller that gave a second callback gets its answer, so it is not left
    // waiting.
    ads.ShowRewardedAd([] {}, [&] { ++withoutReward; });
    ads.LoadRewardedAd();
    Events::RewardedAdsRequest_Call();
    Frames(10);
    EXPECT_EQ(withoutReward, 1);
    EXPECT_EQ(listener.results, std::vector<bool>{false});
    int sdkLines = 0;
    for (const auto& e : log->Entries()) sdkLines += e.line.find("no advert SDK") != std::string::npos;
    // The controller was asked several times, yet the missing SDK is mentioned once, which keeps
    // the log readable.
    EXPECT_EQ(sdkLines, 1);
}

TEST_F(AdsControllerTest, StrayEventsAreLoggedAndEventsAfterTheSceneEndedReachNothing) {
    AdsController& ads = StartReady();
    sdk->Hidden();   // nothing was shown
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "closed while none was shown"));
    sdk->Reward();   // no callback stored yet
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "no callback"));
    // The stray close and reward must not leave the controller believing that an advert is on
    // screen.
    EXPECT_FALSE(ads.RewardedShowing());

    scene.reset();
    EXPECT_EQ(AdsController::Instance(), nullptr);
    // The counts cannot be negative, so a sum of zero proves each of them is zero: the controller
    // has taken back its handlers.
    EXPECT_EQ(sdk->OnSdkInitialized.Count() + sdk->Rewarded.OnAdLoaded.Count() + sdk->Rewarded.OnAdHidden.Count() +
                  sdk->Rewarded.OnAdReceivedReward.Count() + sdk->Banner.OnAdLoaded.Count(),
              0u);
    // The events are raised after the controller is gone; a handler left behind would run on a
    // destroyed object.
    sdk->Initialized();
    sdk->Loaded();
    sdk->LoadFailed();
    sdk->DisplayFailed();
    sdk->Reward();
    sdk->Hidden();
    sdk->BannerLoaded();
}

// The exception is caught around the callback, and the advert is marked as rewarded whether or not
// the callback succeeds. Otherwise the close would run the second callback for a reward that was
// earned.
TEST_F(AdsControllerTest, AFailingRewardCallbackIsLoggedAndTheAdvertStillCountsAsRewarded) {
    AdsController& ads = StartReady();
    int withoutReward = 0;
    ads.ShowRewardedAd([] { throw std::runtime_error("no money today"); }, [&] { ++withoutReward; });
    sdk->Displayed();
    sdk->Reward();
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "no money today"));
    const int loads = sdk->Count("LoadRewardedAd");
    sdk->Hidden();
    Frames(8);
    EXPECT_EQ(withoutReward, 0);
    // The failure must not break the cycle either: the close still starts the next load.
    EXPECT_EQ(sdk->Count("LoadRewardedAd"), loads + 1);
}

TEST_F(AdsControllerTest, DumpsItsStateWithTheOverlayTheSdkReports) {
    AdsController& ads = Start();
    nlohmann::json entry;
    ads.AddDumpFields(entry);
    // The whole object is compared, so an added or renamed field fails here. The overlay is a text
    // while the SDK reports none.
    EXPECT_EQ(entry["ads"], (nlohmann::json{{"initialized", false}, {"rewardedReady", false}, {"retryAttempt", 0},
                                            {"bannerShown", false}, {"overlay", "none"}}));

    sdk->Initialized();
    sdk->BannerLoaded();
    sdk->LoadFailed();
    // The load after the failure puts the attempt counter back to 0, as the dump below shows.
    sdk->Loaded();
    // Once the SDK reports a value the same field holds a number, so readers of the dump have to
    // accept both kinds.
    sdk->overlay = 4.5;
    nlohmann::json later;
    ads.AddDumpFields(later);
    EXPECT_EQ(later["ads"], (nlohmann::json{{"initialized", true}, {"rewardedReady", true}, {"retryAttempt", 0},
                                            {"bannerShown", true}, {"overlay", 4.5}}));

    // The dump reaches it through the scene like any other component's fields.
    const nlohmann::json dump = engine::SceneDump::ToJson(*scene);
    bool found = false;
    for (const auto& o : dump["objects"]) found |= o.contains("ads");
    EXPECT_TRUE(found);
}

}  // namespace
