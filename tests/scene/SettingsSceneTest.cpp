// The settings pop-up and the rate prompt in the real game scene: what a player's taps do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/Controllers/Game/GameController.h"
#include "game/Quillmark/Libs/Device/xVibration.h"
#include "game/Quillmark/Libs/RateUs/RateDialog.h"
#include "game/Quillmark/Libs/RateUs/RateUs.h"
#include "game/UI/StorePage.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/ServiceSlot.h"
#include "engine/services/HostServices.h"
#include "engine/services/Vibrator.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/Text.h"
#include "scene/GameScene.h"

namespace {

using Quillmark::RateUs::RateDialog;

// Records the length of each buzz in milliseconds, so a test can check both how many there were
// and how long they lasted.
class CountingVibrator : public engine::Vibrator {
public:
    std::vector<int64_t> calls;
    void Vibrate(int64_t ms) override { calls.push_back(ms); }
};

// An opener whose handler answers when the test says: as xdg-open does, some time after the tap.
class AnsweringOpener final : public engine::AddressOpener {
public:
    std::vector<std::string> addresses;
    // Gives all waiting requests the same answer. The list is moved out first, so a handler that
    // opens another address adds to a new list and not to the one being walked; clear() then makes
    // the moved-from list surely empty.
    void Answer(bool opened) {
        auto waiting = std::move(pending_);
        pending_.clear();
        for (auto& done : waiting) {
            // A request may come without a handler, and then there is nobody to tell.
            if (done) done(opened);
        }
    }

protected:
    // Only notes the address and keeps the handler, so the time between a tap and its answer can
    // be tested.
    void Launch(const std::string& address, Done done) override {
        addresses.push_back(address);
        pending_.push_back(std::move(done));
    }

private:
    std::vector<Done> pending_;
};

// Runs the real scene on a store file that lasts across launches, so one test can play several
// runs of the game. Launch sets the level and empties the log; then taps go through the canvas,
// and the checks read the log, the store, the opened addresses and the rate dialogs found in the
// scene.
class SettingsSceneTest : public GameSceneFixture {
protected:
    static constexpr const char* Link = "market://details?id=com.example.game";

    void SetUp() override {
        GameSceneFixture::SetUp();
        CoffeeFactoryLoader::SetPath((folder / "CoffeeFactory").string());
        // The store link is made from this identifier, so it has to match Link and be set before a
        // test presses Rate.
        engine::HostServices::SetPackageIdentifier("com.example.game");
    }

    // A launch of the game on the test's store file, as a player at this level.
    void Launch(int32_t level = 1) {
        // The store is reopened first and the level written after, so the level lands in the store
        // that this run uses. A call without an argument puts the player back at level 1.
        StartScene([&] {
            ReopenStore();
            store->SetInt("Level", level);
        });
        // Drops the lines written during start, so the counts in the tests cover only what follows
        // the launch.
        log->Clear();
    }
    // Looks through inactive objects too but skips destroyed ones, which can still be found in the
    // tree right after an answer. Callers count the result and index it, the later dialog coming
    // second.
    std::vector<RateDialog*> Dialogs() {
        std::vector<RateDialog*> found;
        for (auto* d : scene->Roots()[0]->GetComponentsInChildren<RateDialog>(true)) {
            if (!d->gameObject().IsDestroyed()) found.push_back(d);
        }
        return found;
    }
    // Each comparison adds 0 or 1, so only entries whose whole line is equal are counted.
    int Lines(const std::string& line) const {
        int n = 0;
        for (const auto& e : log->Entries()) n += e.line == line;
        return n;
    }
    bool Shows(const std::string& switchPath) { return At(switchPath + "/On").activeSelf(); }
};

TEST_F(SettingsSceneTest, TheGearOpensAModalPopUpOnTopAndCloseOrTheBackKeyShutsIt) {
    Launch();
    engine::GameObject& machine = At("Canvas/Floor/Viewport/Content/Stage1/Open/Machine");
    const engine::Rect m = engine::RectGeometry::Of(machine.transform()).world;
    // A fixed point on the screen, used with the pop-up open and closed to show who gets the same
    // click.
    const engine::Vector2 onMachine{m.x + m.width / 2, m.y + m.height / 2};
    engine::GameObject& window = At("Canvas/Settings");
    EXPECT_FALSE(window.activeSelf());

    EXPECT_EQ(Tap("Canvas/HUD/SettingsButton"), &At("Canvas/HUD/SettingsButton")) << "nothing lies over the gear";
    EXPECT_TRUE(window.activeSelf());
    // Sibling indexes start at 0, so the last of 8 children has index 7; the last one is drawn on
    // top.
    EXPECT_EQ(window.GetSiblingIndex() + 1, static_cast<int>(window.parent()->childCount())) << "last child of the canvas";
    // The click may land on something inside the pop-up, so the loop climbs from the object hit
    // until it meets the window or runs out of parents.
    const engine::GameObject* hit = events->Click(onMachine);
    while (hit && hit != &window) hit = hit->parent();
    EXPECT_EQ(hit, &window) << "the pop-up takes the click meant for the floor";
    // Here the hit is the window object itself, with no climbing: it is its own dimmer.
    EXPECT_EQ(events->Click({20, 20}), &window) << "and so does its dimmer, beside the panel";

    EXPECT_TRUE(events->Cancel());
    EXPECT_FALSE(window.activeSelf());
    EXPECT_EQ(events->Click(onMachine), &machine);
    EXPECT_FALSE(events->Cancel()) << "a closed pop-up no longer takes the back key";

    for (const char* close : {"Canvas/Settings/Panel/Close", "Canvas/Settings/Panel/Done"}) {
        Tap("Canvas/HUD/SettingsButton");
        Tap(close);
        EXPECT_FALSE(window.activeSelf()) << close;
    }
}

TEST_F(SettingsSceneTest, SwitchesFlipTheirPairVibrationFollowsAndBothSurviveARestart) {
    // Shared by both launches below, so its list of calls runs on across the restart.
    auto vibrator = std::make_shared<CountingVibrator>();
    engine::ServiceSlot<engine::Vibrator>::Scoped scope(vibrator);
    const std::string sound = "Canvas/Settings/Panel/Sound/Switch", vibro = "Canvas/Settings/Panel/Vibration/Switch";
    Launch();
    EXPECT_TRUE(Quillmark::Device::xVibration::VibroOn()) << "the switch is on for a new player";
    Tap("Canvas/HUD/SettingsButton");
    EXPECT_TRUE(Shows(sound));
    EXPECT_TRUE(Shows(vibro));

    Tap(sound);
    EXPECT_FALSE(Shows(sound));
    EXPECT_TRUE(At(sound + "/Off").activeSelf());
    EXPECT_EQ(vibrator->calls, (std::vector<int64_t>{35})) << "a toggle buzzes while vibration is on";
    Tap(vibro);
    EXPECT_FALSE(Shows(vibro));
    EXPECT_FALSE(Quillmark::Device::xVibration::VibroOn());
    // The count stays at 1 because switching vibration off gives no buzz of its own, while
    // switching it on again after the restart does, which makes the second 35 at the end.
    EXPECT_EQ(vibrator->calls.size(), 1u) << "no buzz once it is off";

    Launch();
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store->GetInt("SoundOn", -1), 0);
    EXPECT_EQ(store->GetInt("VibroOn", -1), 0);
    EXPECT_FALSE(Quillmark::Device::xVibration::VibroOn());
    Tap("Canvas/HUD/SettingsButton");
    EXPECT_FALSE(Shows(sound));
    EXPECT_FALSE(Shows(vibro));
    Tap(vibro);
    EXPECT_TRUE(Shows(vibro));
    EXPECT_EQ(vibrator->calls, (std::vector<int64_t>{35, 35}));
}

TEST_F(SettingsSceneTest, EachAnswerOfTheRateDialogLogsItsLineAndOnlyRateOpensTheStorePage) {
    struct Case {
        const char* button;
        const char* line;
        bool opens;
        bool final;   // the game does not ask again
    };
    const Case cases[] = {
        {"Rate", "Rate Button pressed", true, true},
        {"Later", "Remind Button pressed", false, false},
        {"Decline", "Declined Button pressed", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The Rate case leaves RateUsAnswered at 1; without clearing the store, the Later case
        // could not expect 0.
        store->DeleteAll();
        Launch();
        // The opener keeps its list across the cases, so each case remembers how long it was and
        // expects the old addresses plus at most one new link.
        const size_t opened = opener->Opened().size();
        Tap("Canvas/HUD/SettingsButton");
        Tap("Canvas/Settings/Panel/Rate");
        EXPECT_FALSE(At("Canvas/Settings").activeSelf()) << "the settings make way for the dialog";
        ASSERT_EQ(Dialogs().size(), 1u);
        engine::GameObject& dialog = Dialogs()[0]->gameObject();
        EXPECT_EQ(dialog.GetSiblingIndex() + 1, static_cast<int>(dialog.parent()->childCount()));
        EXPECT_EQ(At(dialog.Path() + "/Panel/Title").GetComponent<engine::Text>()->text(), "Like this game?");
        EXPECT_EQ(At(dialog.Path() + "/Panel/Decline/Label").GetComponent<engine::Text>()->text(), "No, thanks");

        Tap(dialog.Path() + "/Panel/" + c.button);
        EXPECT_EQ(Lines(c.line), 1);
        EXPECT_EQ(log->Entries().size(), c.opens ? 2u : 1u) << "the line, and the opener's when it opens";
        std::vector<std::string> expected(opener->Opened().begin(), opener->Opened().begin() + static_cast<long>(opened));
        if (c.opens) expected.push_back(Link);
        EXPECT_EQ(opener->Opened(), expected);
        EXPECT_TRUE(Dialogs().empty()) << "an answer closes the dialog";
        EXPECT_EQ(store->GetInt("RateUsAnswered", 0), c.final ? 1 : 0);
    }
}

// The handlers pile up over the shows, not per dialog: one tap on the second dialog logs its line
// twice, yet the store opens once and the first dialog stays.
TEST_F(SettingsSceneTest, EveryShowAddsAHandlerSoTwoPromptsLogEachAnswerTwiceAndOpenTheStoreOnce) {
    Launch();
    Quillmark::RateUs::RateUs::Show();
    Quillmark::RateUs::RateUs::Show();
    ASSERT_EQ(Dialogs().size(), 2u);
    // Index 1 is the dialog shown last, which lies on top and so can take the tap.
    Tap(Dialogs()[1]->gameObject().Path() + "/Panel/Rate");
    EXPECT_EQ(Lines("Rate Button pressed"), 2);
    EXPECT_EQ(opener->Opened(), (std::vector<std::string>{Link}));
    ASSERT_EQ(Dialogs().size(), 1u) << "the first dialog is still there";

    // The back key closes it without an answer.
    EXPECT_TRUE(events->Cancel());
    // Gives the scene a frame to remove the closed dialog before the count.
    Frames(1);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(Lines("Rate Button pressed"), 2);
    EXPECT_EQ(Lines("Remind Button pressed") + Lines("Declined Button pressed"), 0);
}

// Three launches on one store file. Levels 4, 5 and 6 in the first run show the lower limit and
// the once-a-run rule; the later runs show that "Later" holds for its own run only, while
// "Decline" is kept in the store.
TEST_F(SettingsSceneTest, TheGameAsksOnceARunFromLevelFiveAndNeverAgainAfterAFinalAnswer) {
    Launch(3);
    GameController::Instance()->LevelUp();   // 4
    Frames(1);
    EXPECT_TRUE(Dialogs().empty()) << "too early";
    GameController::Instance()->LevelUp();   // 5
    Frames(1);
    ASSERT_EQ(Dialogs().size(), 1u);
    Tap(Dialogs()[0]->gameObject().Path() + "/Panel/Later");
    GameController::Instance()->LevelUp();
    Frames(1);
    EXPECT_TRUE(Dialogs().empty()) << "once a run";

    Launch(7);
    GameController::Instance()->LevelUp();
    Frames(1);
    ASSERT_EQ(Dialogs().size(), 1u) << "later means a later run";
    Tap(Dialogs()[0]->gameObject().Path() + "/Panel/Decline");

    Launch(9);
    GameController::Instance()->LevelUp();
    Frames(1);
    EXPECT_TRUE(Dialogs().empty()) << "declined for good";
}

TEST_F(SettingsSceneTest, RateAppOnAComputerWithoutAnAppStoreSaysSoOnceTheHandlerHasFailed) {
    for (const bool opened : {false, true}) {
        SCOPED_TRACE(opened);
        auto handler = std::make_shared<AnsweringOpener>();
        // Takes the opener's place for one pass of the loop, and each pass starts with a handler
        // of its own that has nothing waiting.
        engine::ServiceSlot<engine::AddressOpener>::Scoped scope(handler);
        Launch();
        Tap("Canvas/HUD/SettingsButton");
        Tap("Canvas/Settings/Panel/Rate");
        ASSERT_EQ(Dialogs().size(), 1u);
        Tap(Dialogs()[0]->gameObject().Path() + "/Panel/Rate");
        EXPECT_EQ(handler->addresses, std::vector<std::string>{Link});
        EXPECT_FALSE(At("Canvas/Toast").activeInHierarchy()) << "nothing to say before the handler answers";
        handler->Answer(opened);
        Frames(1);
        // The toast is tied to the answer: shown when the handler reports false, absent when it
        // reports true.
        EXPECT_EQ(At("Canvas/Toast").activeInHierarchy(), !opened);
        if (!opened) {
            EXPECT_EQ(At("Canvas/Toast/Text").GetComponent<engine::Text>()->text(), StorePage::NoStoreMessage);
        }
    }
}

// Level 5 begins a status and brings the prompt: one pop-up at a time, the level-up pop-up first.
TEST_F(SettingsSceneTest, ALevelUpToFiveShowsItsPopupThenTheStatusWindowThenTheRatePrompt) {
    store->SetInt("LastStatus", 0);   // level 3's status was announced
    // Exactly the goal of level 4, so a single tap on the level button reaches level 5.
    store->SetFloat("TotallyEarned", static_cast<float>(GameController::GetLevelGoal(4)));
    Launch(4);
    Tap("Canvas/HUD/LevelBar/Fill/LevelUpButton");
    ASSERT_EQ(GameController::Instance()->Level(), 5);
    EXPECT_TRUE(At("Canvas/Widgets/LevelUp").activeInHierarchy());
    EXPECT_FALSE(At("Canvas/StatusWindow").activeInHierarchy()) << "not over the level-up pop-up";
    // The stored status moves on only when its window is shown, so a player who quits before
    // taking the reward still gets the announcement later.
    EXPECT_EQ(store->GetInt("LastStatus", -1), 0) << "not announced before the reward";
    EXPECT_TRUE(Dialogs().empty());

    const float money = GameController::Instance()->Money();
    engine::GameObject* hit = Tap("Canvas/Widgets/LevelUp/Panel/Collect");
    ASSERT_NE(hit, nullptr);
    // The hit may be a part of the button and not the button itself, so its path only has to
    // contain the button's path.
    EXPECT_NE(hit->Path().find("Canvas/Widgets/LevelUp/Panel/Collect"), std::string::npos) << hit->Path();
    EXPECT_GT(GameController::Instance()->Money(), money) << "the reward is taken";
    // Half a second of frames, enough for the level-up pop-up to go and the status window to
    // follow it.
    Frames(30);
    EXPECT_FALSE(At("Canvas/Widgets/LevelUp").activeInHierarchy());
    EXPECT_TRUE(At("Canvas/StatusWindow").activeInHierarchy()) << "the new status, after the reward";
    EXPECT_EQ(store->GetInt("LastStatus", -1), 1);
    EXPECT_TRUE(Dialogs().empty()) << "the prompt waits for the status window";

    Tap("Canvas/StatusWindow/Panel/Close");
    Frames(1);
    // The prompt was held back by the open window and not dropped, so one frame after closing is
    // enough for it to appear.
    EXPECT_EQ(Dialogs().size(), 1u) << "and comes once it is closed";
}

}  // namespace
