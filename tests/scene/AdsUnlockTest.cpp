// Opening a locked stage with rewarded adverts, in the real game scene over a scripted SDK.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/AdsController.h"
#include "game/State/UnlockAdverts.h"
#include "game/Controllers/Coffee/CoffeeFactory.h"
#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Controllers/Lock.h"
#include "game/UI/Buttons/UnlockStageForAdsButton.h"
#include "engine/ui/Button.h"
#include "AdsSceneFixture.h"

namespace {

using Assets::Scripts::Model::CoffeeMachineState;

// Drives a stage's lock through the fixture: StartGame brings up the scene at a given level, Watch
// plays one advert for a stage, and the count is read back from the button's text, from disk or
// from UnlockAdverts. The helpers number stages from 1, while watchedAdsForStageUnlock is indexed
// from 0, so stage 2 is entry 1. A count must outlive a restart, and reaching the needed number
// opens the stage. The advert button belongs to a stage whose level is not reached yet and whose
// predecessor is open.
class AdsUnlockTest : public AdsSceneFixture {};

TEST_F(AdsUnlockTest, WatchingTheNeededAdvertsOpensTheStageAndEachCountIsSavedAtOnce) {
    StartGame(1);
    engine::GameObject& button = AdsButtonOf(2);
    ASSERT_TRUE(button.activeInHierarchy());
    EXPECT_TRUE(button.GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(CountOf(2), "0/2");

    Watch(2);
    EXPECT_EQ(CountOf(2), "1/2");
    EXPECT_EQ(SavedCount("Stage2AdsWatched"), 1) << "on disk before the host saves anything";
    // One advert of two must leave the stage locked; only the second one below may open it.
    EXPECT_EQ(StateOf(2), CoffeeMachineState::Locked);

    Watch(2);
    EXPECT_EQ(StateOf(2), CoffeeMachineState::Opened);
    EXPECT_EQ(SavedCount("Stage2AdsWatched"), 2);
    EXPECT_FALSE(Part(2, "").activeSelf()) << "the lock part goes when the stage opens";

    Restart();
    EXPECT_EQ(UnlockAdverts::Of(*GameController::Instance()->scene()).watchedAdsForStageUnlock[1], 2);
    EXPECT_EQ(StateOf(2), CoffeeMachineState::Opened);
}

TEST_F(AdsUnlockTest, ACountInProgressSurvivesARestart) {
    StartGame(1);
    Watch(2);
    Restart();
    // The SDK reports in again after the restart, because the next Watch needs a loaded advert.
    // The test above skips this, as it just reads saved state after its restart.
    sdk->Initialized();
    sdk->Loaded();
    EXPECT_EQ(CountOf(2), "1/2");
    Watch(2);
    EXPECT_EQ(StateOf(2), CoffeeMachineState::Opened);
}

TEST_F(AdsUnlockTest, EveryAdvertCountsOnceAndTheButtonIsReadyForTheNext) {
    struct Case {
        const char* name;
        bool rewarded;
        // Runs while the advert is showing, so a case can disturb the button's wait before the
        // result arrives.
        std::function<void()> during;
        const char* count;
    };
    const std::vector<Case> cases = {
        {"closed without the reward", false, [] {}, "0/2"},
        // The lock hides and re-shows its buttons on a level-up, which stops the button's wait.
        {"a level-up while the advert shows", true, [] { GameController::Instance()->LevelUp(); }, "1/2"},
        {"a second click while waiting", true, [this] { Click(3); }, "1/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the factory file and the store go before each case, or the adverts and open stages
        // of the last one would carry over and spoil the expected counts.
        std::filesystem::remove(folder / "CoffeeFactory");
        store->DeleteAll();
        // Stage 2 open, stage 3 (2 adverts, level 5) offered for adverts.
        StartGame(3);
        // Stage 3 offers its advert button only once stage 2 is open. Level 3 leaves room for the
        // level-up case: 4 is still below the 5 that stage 3 needs.
        CoffeeFactory::Instance()->Machine(ResourceTypes::Resource2)->Unlock();
        Frames(2);
        ASSERT_TRUE(AdsButtonOf(3).activeInHierarchy());
        Watch(3, c.rewarded, c.during);
        EXPECT_EQ(CountOf(3), c.count);
        EXPECT_TRUE(AdsButtonOf(3).GetComponent<UnlockStageForAdsButton>()->canWatchAd);
        // Reads 0 after the unrewarded advert and 1 after the others. For those the next advert is
        // the second of two and opens the stage, so the check uses the stored count and not the
        // label on the lock.
        const int before = UnlockAdverts::Of(*GameController::Instance()->scene()).watchedAdsForStageUnlock[2];
        Watch(3);
        EXPECT_EQ(UnlockAdverts::Of(*GameController::Instance()->scene()).watchedAdsForStageUnlock[2], before + 1) << "the next advert counts too";
    }
}

TEST_F(AdsUnlockTest, TheLockOffersTheAdvertButtonOnlyBelowTheLevelAndAfterTheStageBefore) {
    struct Case {
        const char* name;
        int32_t level;
        int stage;
        bool showForAds;
        bool levelButton;
        bool adsButton;
    };
    // Stage 2 needs level 3, stage 3 level 5; stage 1 needs level 1.
    const std::vector<Case> cases = {
        {"below the level", 2, 2, true, false, true},
        {"at the level", 3, 2, true, true, false},
        {"the stage before is locked", 1, 3, true, false, false},
        {"adverts switched off", 2, 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame(c.level);
        if (!c.showForAds) {
            // The scene has already started with adverts on, so the lock has to work out its
            // buttons again after the flag changes.
            Part(c.stage, "").GetComponent<Lock>()->_showUnlockForAds = false;
            Part(c.stage, "").GetComponent<Lock>()->CheckState();
        }
        EXPECT_EQ(Part(c.stage, "UnlockButton").activeSelf(), c.levelButton);
        EXPECT_EQ(AdsButtonOf(c.stage).activeSelf(), c.adsButton);
    }
}

TEST_F(AdsUnlockTest, WithoutAnAdvertTheButtonWaitsUnclickableUntilOneLoads) {
    StartGame(1, false);
    engine::GameObject& button = AdsButtonOf(2);
    ASSERT_TRUE(button.activeSelf());
    EXPECT_FALSE(button.GetComponent<engine::Button>()->interactable());
    EXPECT_EQ(CountOf(2), "0/2");
    // A click that slips through (as in the editor) asks for nothing and counts nothing.
    Click(2);
    // Several frames pass so that a request made late, after the click itself, would still be
    // caught by the count below.
    Frames(10);
    EXPECT_EQ(sdk->Count("ShowRewardedAd"), 0);
    sdk->Loaded();
    EXPECT_TRUE(button.GetComponent<engine::Button>()->interactable());
}

}  // namespace
