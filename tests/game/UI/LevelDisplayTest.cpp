/*
 * Builds a small HUD over saved progress and checks that the level bar, its button, the level
 * label and the money label follow the game controller. Build saves the progress first and starts
 * the scene last, so the widgets come up from stored values. After that a test changes money
 * through the controller, steps frames where a widget updates per frame, and reads the widgets
 * back. Events are compared through the fixture's recorder, which some tests clear just before the
 * action they measure.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/DigitFormat.h"
#include "HudFixture.h"
#include "game/UI/Buttons/PulsingButton.h"
#include "game/UI/LevelNumber.h"
#include "game/UI/LevelProgressBar.h"
#include "game/UI/MoneyCounter.h"
#include "game/UI/ReloadProgressBar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using hudtest::HudFixture;

// The HUD's level bar with its level-up button (and pulse), the level label and the money label.
class LevelDisplayTest : public HudFixture {
protected:
    // The level-up button is a child of the bar, while both labels sit directly on the canvas.
    // Each call overwrites the pointers below, so a test that builds more than once calls NewScene
    // before each build.
    void Build(int32_t level, float totallyEarned, float money = 0) {
        SaveProgress(level, totallyEarned, money);
        auto& barObject = scene->CreateObject("LevelBar", canvas);
        barObject.AddComponent<engine::Image>();
        bar = &barObject.AddComponent<LevelProgressBar>();
        auto& buttonObject = scene->CreateObject("LevelUp", &barObject);
        buttonObject.AddComponent<engine::Image>();
        button = &buttonObject.AddComponent<engine::Button>();
        pulse = &buttonObject.AddComponent<PulsingButton>();
        auto& levelObject = scene->CreateObject("Level", canvas);
        levelText = &levelObject.AddComponent<engine::Text>();
        levelObject.AddComponent<LevelNumber>();
        auto& moneyObject = scene->CreateObject("Money", canvas);
        moneyText = &moneyObject.AddComponent<engine::Text>();
        moneyObject.AddComponent<MoneyCounter>();
        Start();
    }
    float Fill() const { return bar->progressBar->fillAmount(); }
    // A payout of the given amount, counted in the total earned.
    void Earn(float amount) { Controller().AddMoney(amount, true); }

    // Not owned: the scene's objects hold the components, and these stay null until Build runs.
    LevelProgressBar* bar = nullptr;
    engine::Button* button = nullptr;
    PulsingButton* pulse = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* moneyText = nullptr;
};

// The fill is the share of the way from the previous goal to the current one. Level 2 with 45
// earned gives (45 - 10) / (80 - 10) = 0.5, level 3 with 175 gives (175 - 80) / (270 - 80) = 0.5,
// and level 3 with exactly 80 is empty.
TEST_F(LevelDisplayTest, BarMeasuresFromZeroOnLevelOneAndFromThePreviousGoalLater) {
    struct Case {
        int32_t level;
        float earned;
        float fill;
    };
    // Goals: level 1 10, level 2 80, level 3 270.
    for (const Case& c : {Case{1, 5, 0.5f}, Case{2, 45, 0.5f}, Case{3, 175, 0.5f}, Case{3, 80, 0.0f}}) {
        SCOPED_TRACE(c.level);
        NewScene();
        Build(c.level, c.earned);
        EXPECT_FLOAT_EQ(Fill(), c.fill);
        EXPECT_FALSE(button->interactable());
        EXPECT_EQ(levelText->text(), "Level " + std::to_string(c.level));
    }
}

TEST_F(LevelDisplayTest, FullBarLetsThePlayerLevelUpAndReachedIsRaisedAtEveryMoneyChange) {
    Build(1, 0);
    Earn(9);
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(pulse->_pulsing);
    Earn(1);   // exactly the goal
    EXPECT_EQ(Fill(), 1.0f);
    EXPECT_TRUE(button->interactable());
    EXPECT_TRUE(pulse->_pulsing);
    EXPECT_EQ(recorder->Count("LevelReached"), 1);
    Earn(50);   // beyond the goal: still full, reached again
    // Spending lowers the money but not the total earned, so the bar stays full, and the change
    // counts as the third LevelReached.
    Controller().MinusMoney(3);
    EXPECT_EQ(Fill(), 1.0f);
    EXPECT_EQ(recorder->Count("LevelReached"), 3);
    EXPECT_EQ(Controller().Level(), 1);   // nothing levels up by itself
}

TEST_F(LevelDisplayTest, AlmostFullBarIsNotClickable) {
    Build(1, 9.999f);
    // Adds nothing to the total, which stays at 9.999 of 10; a full-bar test with a loose
    // tolerance would unlock the button here.
    Earn(0);
    EXPECT_LT(Fill(), 1.0f);
    EXPECT_GT(Fill(), 0.999f);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(recorder->Count("LevelReached"), 0);
}

TEST_F(LevelDisplayTest, LevelUpClickDropsTheSurplusRaisesLevelUpThenOpensTheWidget) {
    Build(2, 70);
    Earn(25);   // 95 earned, goal 80
    ASSERT_TRUE(button->interactable());
    // Drops the LevelReached raised by the payout, so the list compared below holds just what the
    // click raises, in order.
    recorder->seen.clear();

    bar->LevelUp();
    // The total falls from 95 to 80, so the surplus 15 does not carry over and level 3 starts at
    // (80 - 80) / (270 - 80) = 0.
    EXPECT_EQ(Controller().TotallyEarned(), static_cast<float>(GameController::GetLevelGoal(2)));
    EXPECT_EQ(Controller().Level(), 3);
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(bar->lastLevelGoal, 80u);
    EXPECT_EQ(bar->nextLevelGoal, 270u);
    EXPECT_EQ(levelText->text(), "Level 3");
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{"LevelUp", "ShowWidget 0 -1"}));
    // The pulse gives the scale back on its next step, so a frame has to pass first.
    Frames(1);
    EXPECT_EQ(button->gameObject().transform().localScale, (engine::Vector3{1, 1, 1}));
}

// Both goals are 0 here, so the span to divide by is 0 too, and the fill has to come out as 0, not
// NaN. The smallest int32_t cannot have 1 subtracted without overflow.
TEST_F(LevelDisplayTest, LevelsBelowOneMeasureFromZeroWithoutAGoal) {
    for (const int32_t level : {0, -5, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(level);
        NewScene();
        Build(level, 0);
        EXPECT_EQ(bar->lastLevelGoal, 0u);
        EXPECT_EQ(bar->nextLevelGoal, 0u);
        EXPECT_EQ(Fill(), 0.0f);
        EXPECT_FALSE(button->interactable());
        EXPECT_EQ(levelText->text(), "Level " + std::to_string(level));
    }
}

TEST_F(LevelDisplayTest, NoLevelUpAboveTheHighestLevel) {
    constexpr int32_t top = std::numeric_limits<int32_t>::max();
    Build(top, 3e38f);   // every goal from level 190 on is out of float range, so this bar is full
    ASSERT_TRUE(button->interactable());
    recorder->seen.clear();

    // The error goes to the caller, the host's click, like the money setter's.
    try {
        bar->LevelUp();
        // Reached only if nothing was thrown; it records a failure without leaving the test, so
        // the state checks below still run.
        ADD_FAILURE() << "levelled up past the top";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Level can not be higher than 2147483647.");
    }
    // A refused level-up must leave both the live level and the saved one as they were.
    EXPECT_EQ(Controller().Level(), top);
    EXPECT_EQ(store->GetInt("Level"), top);
    EXPECT_TRUE(recorder->seen.empty()) << "no LevelUp, no level-up widget";
}

TEST_F(LevelDisplayTest, SavedProgressAtTheGoalShowsAFullBarAtStart) {
    // No payout follows, so the goal check has to happen when the scene starts, not at the first
    // money change.
    Build(1, 10);
    EXPECT_EQ(Fill(), 1.0f);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(LevelProgressBar::Instance(), bar);
}

TEST_F(LevelDisplayTest, MoneyCounterFollowsMoneyWithinAFrameEvenWithoutAnEvent) {
    Build(1, 0, 12);
    Frames(1);
    EXPECT_EQ(moneyText->text(), "$12");
    Controller().SetMoney(123456);   // raises nothing
    // With no event to react to, the label can pick up the new amount only by reading the money in
    // a frame update.
    Frames(1);
    EXPECT_EQ(moneyText->text(), DigitFormat::Short(123456.0));
}

TEST_F(LevelDisplayTest, ReloadBarCopiesTheMachinesProgressEveryFrame) {
    // The machine and its bar are created before Build, since Build starts the scene.
    CoffeeMachine& machine = AddMachine(0);
    auto& barObject = scene->CreateObject("ReloadBar", &machine.gameObject());
    auto& image = barObject.AddComponent<engine::Image>();
    barObject.AddComponent<ReloadProgressBar>();
    Build(1, 0);
    machine.reloadProgress = 0.25f;
    Frames(1);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);
    // Progress past 1 shows as a full bar, not as 1.5.
    machine.reloadProgress = 1.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
}

}  // namespace
