// The HUD's status (from the level, announced once) and its random bonus offers taken with a
// rewarded advert, on a scene with the HUD's parts and the real advert manager over a scripted SDK.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HudFixture.h"
#include "ScriptedAdSdk.h"
#include "game/AdsController.h"
#include "game/UI/BonusButton.h"
#include "game/UI/BonusTimer.h"
#include "game/State/Bonuses.h"
#include "game/UI/Interface.h"
#include "game/UI/LevelProgressBar.h"
#include "engine/services/HostServices.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using hudtest::HudFixture;
using hudtest::ScriptedAdSdk;

// The three label colours that StatusCase expects; Gold turns the bytes E2, CB, 59 into fractions
// by dividing by 255, so 0xE2 (226) becomes about 0.886.
constexpr engine::Color White{1, 1, 1, 1};
constexpr engine::Color Black{0, 0, 0, 1};
constexpr engine::Color Gold{0xE2 / 255.0f, 0xCB / 255.0f, 0x59 / 255.0f, 1};

// Tests first write whatever the store or the stage records should hold, then call Build, which
// wires the HUD and starts the scene. After that, Seconds drives time and `sdk` plays the advert
// network, so each wait and each advert outcome is decided by the test.
class InterfaceTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // The scripted SDK takes the service slot before Build creates the AdsController. The slot
        // and the test share the same object, which is how a test can count its shows and end its
        // adverts.
        sdkScope = std::make_unique<engine::ServiceSlot<engine::AdSdk>::Scoped>(sdk);
    }
    void TearDown() override {
        // The scene is destroyed first, while the scripted SDK still fills the slot, so components
        // going down do not meet a different SDK. After that the scope gives the slot back.
        HudFixture::TearDown();
        sdkScope.reset();
        engine::HostServices::SetNetworkReachable(true);   // a case that stopped half way
    }

    // The HUD with everything Interface uses, the level bar, and an advert manager; then Start.
    void Build() {
        auto& ads = scene->CreateObject("Ads", canvas).AddComponent<AdsController>();
        // The unit id is the one a test must pass when it loads a further advert by hand, as the
        // closed-advert case does with "reward".
        ads.RewardAdUnitId = "reward";
        auto& barObject = scene->CreateObject("LevelBar", canvas);
        barObject.AddComponent<engine::Image>().fillMethod = engine::FillMethod::Horizontal;
        scene->CreateObject("Up", &barObject).AddComponent<engine::Button>();
        barObject.AddComponent<LevelProgressBar>();

        auto& o = scene->CreateObject("HUD", canvas);
        hud = &o.AddComponent<Interface>();
        // Sprite and label both carry the index, status 3 being "status_3" and "S3", so a test can
        // read the chosen status straight off the text or the picture.
        for (int s = 0; s < 10; ++s) hud->StatusSprites[static_cast<size_t>(s)] = {"status_" + std::to_string(s), "S" + std::to_string(s)};
        hud->StatusPanel = &scene->CreateObject("Panel", &o).AddComponent<engine::Image>();
        hud->StatusProgress = &scene->CreateObject("Progress", &o).AddComponent<engine::Image>();
        hud->StatusProgress->SetFillAmount(0);   // as the scene builds it
        hud->StatusLabel = &scene->CreateObject("Label", &o).AddComponent<engine::Text>();
        auto& window = scene->CreateObject("Window", canvas);
        hud->StatusWindow = &window.AddComponent<engine::Animator>();
        hud->FakeStatusLabel = &scene->CreateObject("Fake", &window).AddComponent<engine::Text>();
        hud->FakeStatusPanel = &scene->CreateObject("FakePanel", &window).AddComponent<engine::Image>();
        hud->StatusWindowLabel = &scene->CreateObject("Title", &window).AddComponent<engine::Text>();
        // One object stands for each side of the window; which of the two is active tells a test
        // the parity of the announced index.
        left = &scene->CreateObject("Left", &window);
        right = &scene->CreateObject("Right", &window);
        hud->LeftStatusObjects = {left};
        hud->RightStatusObjects = {right};
        // Closed before the scene starts, so an active window afterwards means that a status was
        // announced.
        window.SetActive(false);

        // The order here has to follow the values of BonusType, because i is cast to the type
        // below. A swapped entry would give a preset the timer and button of another bonus.
        BonusPreset* presets[] = {&hud->BonusCups, &hud->BonusBoost, &hud->BonusRush, &hud->BonusSpeed};
        for (int i = 0; i < 4; ++i) {
            auto& t = scene->CreateObject("Timer" + std::to_string(i), &o);
            auto& timer = t.AddComponent<BonusTimer>();
            timer.MyType = static_cast<BonusType>(i);
            timer.TimerLabel = &scene->CreateObject("Label", &t).AddComponent<engine::Text>();
            timer.ProgressValue = &scene->CreateObject("Fill", &t).AddComponent<engine::Image>();
            // Timers and offers begin hidden, so one that is active later was switched on by the
            // HUD.
            t.SetActive(false);
            presets[i]->Timer = &timer;
            auto& b = scene->CreateObject("Offer" + std::to_string(i), &o);
            auto& button = b.AddComponent<BonusButton>();
            button.MyType = static_cast<BonusType>(i);
            button.ProgressValue = &scene->CreateObject("Ring", &b).AddComponent<engine::Image>();
            b.SetActive(false);
            presets[i]->Button = &button;
        }
        // Last, because the references above must be in place when the components start. The
        // recorder also begins to listen here, so events raised earlier by hand are not counted.
        Start();
    }
    // Index 1 is the second stage. With stage 1 already open this makes two, which the offers
    // need. It changes the loaded record, so it works before Build as well as on a running scene.
    void OpenStageTwo() { Record(1)->state = Assets::Scripts::Model::CoffeeMachineState::Opened; }
    bool WindowShown() const { return hud->StatusWindow->gameObject().activeSelf(); }
    // Game time and the clock move together, in tenths of a second.
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest tenth where a bare cast would cut: a product that lands
        // a hair under 41 for 4.1 seconds still gives 41 steps.
        for (int i = 0; i < static_cast<int>(s * 10 + 0.5); ++i) {
            // The clock moves before the frame, so code that runs in the frame already reads the
            // new time.
            clock->AdvanceSeconds(0.1);
            Frames(1, 0.1f);
        }
    }
    // Seconds until an offer shows, at most `limit`; -1 when none did.
    double UntilOffer(double limit) {
        // The check comes before the step, so an offer that is already up returns 0. Callers that
        // only need an offer to come therefore test for >= 0, and a limit of 40 means about 400
        // steps.
        for (double t = 0; t <= limit; t += 0.1) {
            if (hud->Offer()) return t;
            Seconds(0.1);
        }
        return -1;
    }
    BonusButton& Button(BonusType type) { return *hud->Preset(type).Button; }
    BonusTimer& Timer(BonusType type) { return *hud->Preset(type).Timer; }
    static int64_t Now() { return engine::Clock::Current().NowUnixSeconds(); }

    std::shared_ptr<ScriptedAdSdk> sdk = std::make_shared<ScriptedAdSdk>();
    std::unique_ptr<engine::ServiceSlot<engine::AdSdk>::Scoped> sdkScope;
    // These raw pointers lead into the current scene and are set by Build. NewScene destroys that
    // scene, so they must not be used again until Build has run once more.
    Interface* hud = nullptr;
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;
};

// ---- Status ---------------------------------------------------------------------------------

struct StatusCase {
    int32_t level;
    // Index into StatusSprites, from 0 to 9.
    int32_t status;
    engine::Color color;   // at no money earned in the level (status progress below 0.4)
};

// Build draws the status as the scene starts, so a case needs no level-up: saving the level is
// enough.
class StatusFromLevelTest : public InterfaceTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusFromLevelTest, PictureNameAndColourFollowTheLevel) {
    const StatusCase c = GetParam();
    SaveProgress(c.level, 0, 0);
    Build();
    EXPECT_EQ(hud->StatusLabel->text(), "S" + std::to_string(c.status));
    EXPECT_EQ(hud->StatusPanel->sprite, "status_" + std::to_string(c.status));
    const engine::Color got = hud->StatusLabel->color();
    EXPECT_FLOAT_EQ(got.r, c.color.r);
    EXPECT_FLOAT_EQ(got.g, c.color.g);
    EXPECT_FLOAT_EQ(got.b, c.color.b);
}

// The levels sit in pairs on both sides of a change, such as 2 and 3, 9 and 10, 24 and 25, 39 and
// 40, 109 and 110. Level 500 shows that the last status has no upper end.
INSTANTIATE_TEST_SUITE_P(Levels, StatusFromLevelTest,
                         ::testing::Values(StatusCase{1, 0, White}, StatusCase{2, 0, White}, StatusCase{3, 1, White},
                                           StatusCase{9, 3, White}, StatusCase{10, 4, White}, StatusCase{15, 5, White},
                                           StatusCase{24, 5, White}, StatusCase{25, 6, Black}, StatusCase{39, 6, Black},
                                           StatusCase{40, 7, White}, StatusCase{109, 8, White},
                                           StatusCase{110, 9, Gold}, StatusCase{500, 9, Gold}));

// Runs the same saved game through two scenes. The store outlives NewScene, so what the first
// scene remembered about its announcement is what keeps the second one quiet.
TEST_F(InterfaceTest, ANewStatusOpensTheWindowOnceAlsoAcrossRestarts) {
    SaveProgress(3, 0, 0);
    Build();
    EXPECT_TRUE(WindowShown());
    // The saved number is one less than the status drawn: level 3 has status 1 and is stored as 0,
    // which leaves -1 to mean that nothing was announced yet.
    EXPECT_EQ(hud->lastStatus.Value(), 0);
    // Index 0 is even: the left objects show.
    EXPECT_TRUE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    EXPECT_EQ(hud->StatusWindowLabel->text(), "S1");
    EXPECT_EQ(hud->FakeStatusPanel->sprite, "status_1");

    // Drops the scene but keeps the store, as a restart of the game would; level and last status
    // are read from it again.
    NewScene();
    Build();
    EXPECT_FALSE(WindowShown()) << "level 3's status was announced before";

    // The next level that begins a status announces it, with the right-hand objects, once the
    // level-up reward is taken (its buttons draw the status), not at the level-up itself.
    Controller().LevelUp();
    // The second call goes from 4 to 5, where status 2 begins. The window staying shut and the
    // saved value staying 0 show that levelling up alone does not announce.
    Controller().LevelUp();
    EXPECT_EQ(Controller().Level(), 5);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(hud->lastStatus.Value(), 0);
    hud->DrawStatus();
    EXPECT_TRUE(WindowShown());
    EXPECT_TRUE(right->activeSelf());
    EXPECT_FALSE(left->activeSelf());
    EXPECT_EQ(hud->StatusLabel->text(), "S2");
    hud->CloseStatusWindow();
    EXPECT_FALSE(WindowShown());
}

// Ten statuses exist, so 42 cannot be one of them. The bad value must not block the announcement,
// and the correct value is written over it.
TEST_F(InterfaceTest, ALastStatusThatNamesNoStatusReadsAsNoneWithOneLogLine) {
    store->SetInt("LastStatus", 42);
    SaveProgress(3, 0, 0);
    Build();
    EXPECT_TRUE(WindowShown()) << "read as -1, level 3's status is new";
    EXPECT_EQ(hud->lastStatus.Value(), 0);
    int lines = 0;
    // The comparison adds 1 for an entry that names the key. Expecting exactly 1 catches both a
    // silent fallback and a line repeated on further reads.
    for (const auto& e : log->Entries()) lines += e.line.find("LastStatus") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(InterfaceTest, StatusProgressFillsTowardsTheNextStatusAndWaitsForALevelUp) {
    // Level 14: status 4 runs from the goal of level 9 to the goal of level 14.
    const float lower = static_cast<float>(GameController::GetLevelGoal(9));
    const float upper = static_cast<float>(GameController::GetLevelGoal(14));
    // Half way between the two goals, so (total - lower) / (upper - lower) is 0.5, whatever the
    // goals themselves are.
    SaveProgress(14, lower + 0.5f * (upper - lower), 0);
    Build();
    EXPECT_NEAR(hud->StatusProgress->fillAmount(), 0.5f, 1e-6f);
    // The progress picture is that of the status being worked towards, 5, not the current 4.
    EXPECT_EQ(hud->StatusProgress->sprite, "status_5");
    // At level 14 the label turns black once more than 0.4 of the way is done.
    EXPECT_EQ(hud->StatusLabel->color().r, 0.0f);

    // The total reaches the level's goal: the level bar is full and the progress stands still.
    Controller().SetTotalEarned(upper);
    Events::MoneyChanged_Call();
    EXPECT_EQ(LevelProgressBar::Instance()->progressBar->fillAmount(), 1.0f);
    EXPECT_NEAR(hud->StatusProgress->fillAmount(), 0.5f, 1e-6f);
}

// Level 110 has status 9, the last one, so there is no next goal to measure against.
TEST_F(InterfaceTest, AtTheLastStatusTheProgressIsNoLongerUpdated) {
    SaveProgress(110, 1e9f, 0);
    Build();
    // A value set by hand as a marker: an update on the money event would overwrite the quarter.
    hud->StatusProgress->SetFillAmount(0.25f);
    Events::MoneyChanged_Call();
    EXPECT_EQ(hud->StatusProgress->fillAmount(), 0.25f);
}

// ---- Offers ---------------------------------------------------------------------------------

TEST_F(InterfaceTest, TheFirstOfferIsARushWithinFortySecondsThenOffersDrainAndHide) {
    OpenStageTwo();
    Build();
    const double first = UntilOffer(40);
    // The lower bound also fails when no offer came, since UntilOffer then returns -1.
    ASSERT_GE(first, 20);
    EXPECT_EQ(hud->Offer(), BonusType::Rush);
    // The flag is set as soon as the first offer appears; nobody has taken it here.
    EXPECT_TRUE(Bonuses::Of(*hud->scene()).FirstBonusUsed.Value());
    EXPECT_EQ(Button(BonusType::Rush).ProgressValue->fillAmount(), 1.0f);
    Seconds(4.1);
    // 4.1 seconds is half of the 41 steps of 0.2 seconds. The tolerance of 0.03 leaves room for
    // one step, which is 1/41 or about 0.024.
    EXPECT_NEAR(Button(BonusType::Rush).ProgressValue->fillAmount(), 0.5f, 0.03f);
    // Untouched, it runs 41 steps of 0.2 seconds, then hides.
    Seconds(4.2);
    // 4.1 and 4.2 seconds make 8.3, just past the 8.2 that the offer lasts.
    EXPECT_FALSE(hud->Offer());
}

// Goes through the three obstacles in one scene. Each wait is longer than the 40 seconds within
// which a first offer comes, so a missing offer is due to the obstacle and not to a wait cut
// short.
TEST_F(InterfaceTest, NoOfferWithoutNetworkOrWithOneStageOrWithEveryBonusRunning) {
    Build();
    Seconds(60);
    EXPECT_FALSE(hud->Offer()) << "one stage open";
    OpenStageTwo();
    engine::HostServices::SetNetworkReachable(false);
    Seconds(60);
    EXPECT_FALSE(hud->Offer()) << "no network";
    // The ends lie 600 seconds ahead, well beyond the 100 seconds waited below, so no timer runs
    // out and frees its bonus in between.
    for (int i = 0; i < 4; ++i) hud->StartBonusLogic(static_cast<BonusType>(i), Now() + 600);
    engine::HostServices::SetNetworkReachable(true);
    Seconds(100);
    EXPECT_FALSE(hud->Offer()) << "every bonus runs";
}

// The host learns of the network some time after start-up, and it may go at any time.
TEST_F(InterfaceTest, NoOfferShowsOrStaysUpOnceTheNetworkIsGone) {
    OpenStageTwo();
    Build();
    // One second is far less than the 20 that pass before a first offer, so the network goes while
    // the generator is still pausing.
    Seconds(1);
    engine::HostServices::SetNetworkReachable(false);
    Seconds(60);
    EXPECT_FALSE(hud->Offer()) << "gone during the pause before the offer";
    // An offer that was held back does not use up the first bonus.
    EXPECT_FALSE(Bonuses::Of(*hud->scene()).FirstBonusUsed.Value());
    engine::HostServices::SetNetworkReachable(true);
    ASSERT_GE(UntilOffer(40), 0);
    engine::HostServices::SetNetworkReachable(false);
    // Half a second spans at least two of the offer's 0.2-second steps, enough for the loss to be
    // noticed long before the offer would end by itself.
    Seconds(0.5);
    EXPECT_FALSE(hud->Offer()) << "gone while the offer shows";
    engine::HostServices::SetNetworkReachable(true);
}

// Follows one offer from click to running bonus. The first offer is a Rush, which is why the
// button can be fetched by type without asking the HUD.
TEST_F(InterfaceTest, TakenWithAnAdvertTheRushRunsItsThirtySecondsAndIsSaved) {
    OpenStageTwo();
    Build();
    ASSERT_GE(UntilOffer(40), 0);
    BonusButton& button = Button(BonusType::Rush);
    button.LaunchBonus();
    EXPECT_TRUE(button.AdStarted);
    EXPECT_EQ(sdk->shows, 1);
    button.LaunchBonus();
    EXPECT_EQ(sdk->shows, 1) << "a second click while launched does nothing";
    // Taken after the advert started. Three seconds would be 15 of the 41 steps, so a ring that
    // kept draining would lose more than a third.
    const float ring = button.ProgressValue->fillAmount();
    Seconds(3);
    EXPECT_EQ(button.ProgressValue->fillAmount(), ring) << "the ring waits while the advert plays";

    // Raises the reward and then the closing in one call; the grant still comes later, between 0.4
    // and 0.5 seconds from here.
    sdk->Watch();
    Seconds(0.4);
    EXPECT_FALSE(Timer(BonusType::Rush).BonusActived()) << "granted half a second after the reward";
    // Now() drops fractions of a second, so the value read a tenth before the grant is the one the
    // saved end is measured from: granted + 30.
    const int64_t granted = Now() + 0;
    Seconds(0.1);
    EXPECT_EQ(store->GetString("EndBonusRushTime"), std::to_string(granted + 30));
    EXPECT_TRUE(Timer(BonusType::Rush).BonusActived());
    EXPECT_EQ(Timer(BonusType::Rush).TimerLabel->text(), "00:30");
    EXPECT_EQ(recorder->Count("StartRush"), 1);
    EXPECT_FALSE(button.gameObject().activeSelf());
    EXPECT_FALSE(button.AdStarted);
    EXPECT_FALSE(hud->Offer());
}

// The advert is hidden with no reward event before it. The button must return to its unlaunched
// state, or the offer would hold up the generator.
TEST_F(InterfaceTest, AnAdvertClosedWithoutItsRewardEndsTheOfferAndTheGeneratorGoesOn) {
    OpenStageTwo();
    Build();
    ASSERT_GE(UntilOffer(40), 0);
    BonusButton& button = Button(BonusType::Rush);
    button.LaunchBonus();
    ASSERT_TRUE(button.AdStarted);
    sdk->Close();
    Seconds(1.5);   // the manager waits a second for a late reward
    EXPECT_FALSE(button.AdStarted);
    EXPECT_FALSE(button.bonusLaunched);
    EXPECT_FALSE(hud->Offer());
    EXPECT_FALSE(Timer(BonusType::Rush).BonusActived()) << "nothing granted";
    EXPECT_EQ(Bonuses::Of(*hud->scene()).endBonusRushTime.Value(), 0);
    // Showing the advert cleared the SDK's `ready`, so the test loads another one to have an
    // advert on hand for the next offer.
    sdk->LoadRewardedAd("reward");
    EXPECT_GE(UntilOffer(40), 0) << "the next offer comes";
}

TEST_F(InterfaceTest, AClickWithoutAReadyAdvertLeavesTheOfferRunning) {
    // Set before Build, so that the loads asked for from the start on leave no advert ready.
    sdk->fill = false;
    OpenStageTwo();
    Build();
    ASSERT_GE(UntilOffer(40), 0);
    // Asks the HUD which offer is up; the assertion above guarantees that there is one to
    // dereference.
    BonusButton& button = Button(*hud->Offer());
    button.LaunchBonus();
    EXPECT_FALSE(button.AdStarted);
    EXPECT_TRUE(button.gameObject().activeSelf());
    EXPECT_EQ(sdk->shows, 0);
}

// ---- Restore at start -----------------------------------------------------------------------

struct RestoreCase {
    const char* name;
    std::string stored;   // "EndBonusCupTime"; "+N" means now + N
    int64_t left;         // seconds the timer shows, or -1 for no timer
    // Whether a warning naming the key is expected in the log.
    bool logged;
};

class RestoreTest : public InterfaceTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, ASavedCupsBonusRunsOnOnlyWhenItsEndCanBeReal) {
    const RestoreCase c = GetParam();
    std::string stored = c.stored;
    // "+12" becomes the start time plus 12, and "+-5" five seconds before it, since stoll reads
    // the "-5" that follows the plus. The clock has not moved since SetUp, so StartUnixSeconds is
    // still now. "-40" has no plus and is stored as it stands.
    if (stored[0] == '+') stored = std::to_string(StartUnixSeconds + std::stoll(stored.substr(1)));
    store->SetString("EndBonusCupTime", stored);
    Build();
    BonusTimer& timer = Timer(BonusType::Cups);
    if (c.left < 0) {
        EXPECT_FALSE(timer.BonusActived());
    } else {
        EXPECT_TRUE(timer.BonusActived());
        EXPECT_EQ(timer.TimerLabel->text(), "00:" + std::string(c.left < 10 ? "0" : "") + std::to_string(c.left));
    }
    EXPECT_EQ(Logged(engine::LogLevel::Warning, "EndBonusCupTime"), c.logged);
}

// An end that has simply passed is ordinary and logs nothing. Text, a negative number and an end
// over three years ahead cannot come from a real bonus, so these are refused with a warning.
INSTANTIATE_TEST_SUITE_P(Stored, RestoreTest,
                         ::testing::Values(RestoreCase{"TwelveLeft", "+12", 12, false},
                                           RestoreCase{"Ended", "+-5", -1, false},
                                           RestoreCase{"Text", "soon", -1, true},
                                           RestoreCase{"Negative", "-40", -1, true},
                                           RestoreCase{"FarAhead", "+100000000", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading "yes" as false means the first bonus counts as unused, so the Rush still comes first.
TEST_F(InterfaceTest, FirstBonusUsedAsTextReadsAsFalseWithOneLogLine) {
    store->SetString("FirstBonusUsed", "yes");
    OpenStageTwo();
    Build();
    ASSERT_GE(UntilOffer(40), 0);
    EXPECT_EQ(hud->Offer(), BonusType::Rush);
    int lines = 0;
    for (const auto& e : log->Entries()) lines += e.line.find("FirstBonusUsed") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
