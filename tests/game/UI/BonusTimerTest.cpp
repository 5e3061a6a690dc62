/*
 * Runs the HUD's bonus countdowns through StartBonusLogic and reads back what a player would see:
 * label, bar and visibility, plus the static IsBonusActive that other code asks. Tests pass an
 * absolute end time in Unix seconds, then move the clock and the frames forward together. The
 * later tests take the timer or the HUD away during a countdown, since IsBonusActive goes through
 * the current HUD instance and must cope with either being gone.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "../DestroyCase.h"
#include "HudFixture.h"
#include "game/UI/BonusTimer.h"
#include "game/UI/Interface.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using hudtest::HudFixture;

// The HUD with its four bonus timers side by side under one panel, all hidden. The clock and the
// game time move together in quarter seconds.
class BonusTimerTest : public HudFixture {
protected:
    void SetUp() override {
        // The base comes first: it provides the scene and the canvas used below.
        HudFixture::SetUp();
        auto& hudObject = scene->CreateObject("HUD", canvas);
        hud = &hudObject.AddComponent<Interface>();
        panel = &scene->CreateObject("Timers", &hudObject);
        // The order has to match the values of BonusType, because the loop index serves as bonus
        // type, preset index and position in the timers array.
        BonusPreset* presets[] = {&hud->BonusCups, &hud->BonusBoost, &hud->BonusRush, &hud->BonusSpeed};
        for (int i = 0; i < 4; ++i) {
            auto& o = scene->CreateObject("Timer" + std::to_string(i), panel);
            auto& timer = o.AddComponent<BonusTimer>();
            timer.MyType = static_cast<BonusType>(i);
            timer.TimerLabel = &scene->CreateObject("Label", &o).AddComponent<engine::Text>();
            timer.ProgressValue = &scene->CreateObject("Fill", &o).AddComponent<engine::Image>();
            o.SetActive(false);
            presets[i]->Timer = &timer;
            timers[static_cast<size_t>(i)] = &timer;
        }
        // Runs after the wiring, with the timers already linked to their presets and hidden.
        Start();
    }

    BonusTimer& Timer(BonusType type) { return *timers[static_cast<size_t>(type)]; }
    std::string Label(BonusType type) { return Timer(type).TimerLabel->text(); }
    float Fill(BonusType type) { return Timer(type).ProgressValue->fillAmount(); }
    bool Shown(BonusType type) { return Timer(type).gameObject().activeSelf(); }
    static int64_t Now() { return engine::Clock::Current().NowUnixSeconds(); }
    // Four frames a second, cut to whole frames. The clock moves before the frame, so the frame
    // already sees the new time.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 4); ++i) {
            clock->AdvanceSeconds(0.25);
            Frames(1, 0.25f);
        }
    }

    Interface* hud = nullptr;
    engine::GameObject* panel = nullptr;
    std::array<BonusTimer*, 4> timers{};
};

TEST_F(BonusTimerTest, CupsBonusCountsDownAndHidesASecondAfterShowingZero) {
    hud->StartBonusLogic(BonusType::Cups, Now() + 30);
    EXPECT_TRUE(Shown(BonusType::Cups));
    EXPECT_TRUE(Timer(BonusType::Cups).BonusActived());
    EXPECT_TRUE(Interface::IsBonusActive(BonusType::Cups));
    EXPECT_FALSE(Interface::IsBonusActive(BonusType::Rush));
    EXPECT_EQ(Label(BonusType::Cups), "00:30");
    // The bar shows the seconds left out of one hundred, whatever the length of the bonus: 30
    // seconds fill 0.3 of it.
    EXPECT_FLOAT_EQ(Fill(BonusType::Cups), 0.3f);

    Seconds(1);
    EXPECT_EQ(Label(BonusType::Cups), "00:29");
    EXPECT_FLOAT_EQ(Fill(BonusType::Cups), 0.29f);
    // With the 1 second before, exactly 30 have passed. The label reads zero but the bonus still
    // counts as active; it ends together with the hiding, one second later.
    Seconds(29);
    EXPECT_EQ(Label(BonusType::Cups), "00:00");
    EXPECT_EQ(Fill(BonusType::Cups), 0.0f);
    EXPECT_TRUE(Shown(BonusType::Cups));
    EXPECT_TRUE(Interface::IsBonusActive(BonusType::Cups));
    Seconds(1);
    EXPECT_FALSE(Shown(BonusType::Cups));
    EXPECT_FALSE(Timer(BonusType::Cups).BonusActived());
    EXPECT_FALSE(Interface::IsBonusActive(BonusType::Cups));
}

TEST_F(BonusTimerTest, LongBonusShowsAtMostItsLengthAndAFullBarAboveOneHundredSeconds) {
    // A money boost that already had 50 seconds left runs 170 seconds.
    hud->StartBonusLogic(BonusType::Boost, Now() + 170);
    // The label is capped at 120 seconds and the bar at 1, so 170 seconds left look like two
    // minutes and a full bar. After 71 seconds both are below their caps: 99 seconds give "01:39"
    // and 0.99.
    EXPECT_EQ(Label(BonusType::Boost), "02:00");
    EXPECT_EQ(Fill(BonusType::Boost), 1.0f);
    Seconds(71);   // 99 seconds left
    EXPECT_EQ(Label(BonusType::Boost), "01:39");
    EXPECT_FLOAT_EQ(Fill(BonusType::Boost), 0.99f);
}

TEST_F(BonusTimerTest, FreshSpeedBonusShowsTwoMinutes) {
    hud->StartBonusLogic(BonusType::Speed, Now() + 120);
    EXPECT_EQ(Label(BonusType::Speed), "02:00");
    EXPECT_TRUE(Interface::IsBonusActive(BonusType::Speed));
}

// The timers were created with Cups first and Speed last. Speed goes to the front when it starts,
// then Cups goes ahead of it, which leaves Speed at 1. Without the moves it would still be at 3.
TEST_F(BonusTimerTest, NewestTimerIsListedFirst) {
    hud->StartBonusLogic(BonusType::Speed, Now() + 120);
    hud->StartBonusLogic(BonusType::Cups, Now() + 30);
    EXPECT_EQ(Timer(BonusType::Cups).gameObject().GetSiblingIndex(), 0);
    EXPECT_EQ(Timer(BonusType::Speed).gameObject().GetSiblingIndex(), 1);
}

TEST_F(BonusTimerTest, RushAlsoStartsTheRushOfTheFloor) {
    hud->StartBonusLogic(BonusType::Rush, Now() + 30);
    EXPECT_EQ(recorder->Count("StartRush"), 1);
    EXPECT_TRUE(Interface::IsBonusActive(BonusType::Rush));
    // Another bonus must leave the count at 1: only Rush passes its start on to the floor.
    hud->StartBonusLogic(BonusType::Cups, Now() + 30);
    EXPECT_EQ(recorder->Count("StartRush"), 1);
}

TEST_F(BonusTimerTest, UnknownBonusTypeStartsNothing) {
    // 4 is one past the last timer, so an unchecked index would reach outside the arrays.
    hud->StartBonusLogic(static_cast<BonusType>(4), Now() + 30);
    for (BonusTimer* t : timers) EXPECT_FALSE(t->BonusActived());
    EXPECT_FALSE(Interface::IsBonusActive(static_cast<BonusType>(4)));
    // The value is ignored silently; any line in the log fails the test and is printed.
    for (const auto& e : log->Entries()) ADD_FAILURE() << e.line;
}

TEST_F(BonusTimerTest, EndTimeInThePastShowsZeroThenHides) {
    // The negative time left is shown as zero, and the usual second at zero still follows before
    // the timer hides.
    hud->StartBonusLogic(BonusType::Cups, Now() - 10);
    EXPECT_EQ(Label(BonusType::Cups), "00:00");
    EXPECT_TRUE(Interface::IsBonusActive(BonusType::Cups));
    Seconds(1);
    EXPECT_FALSE(Interface::IsBonusActive(BonusType::Cups));
}

// Counted from the first launch, the ends are at 3 and then at 2 + 5 = 7. At 6 seconds one is
// left, although the first countdown would have hidden at 4. At 8, one second after the new end,
// the timer is gone.
TEST_F(BonusTimerTest, SecondLaunchMovesTheRunningCountdownToTheNewEnd) {
    hud->StartBonusLogic(BonusType::Cups, Now() + 3);
    Seconds(2);
    hud->StartBonusLogic(BonusType::Cups, Now() + 5);
    Seconds(4);
    EXPECT_TRUE(Interface::IsBonusActive(BonusType::Cups));   // the first end time is long past
    EXPECT_EQ(Label(BonusType::Cups), "00:01");
    Seconds(2);
    EXPECT_FALSE(Interface::IsBonusActive(BonusType::Cups));
    EXPECT_FALSE(Shown(BonusType::Cups));
}

TEST_F(BonusTimerTest, NoBonusRunsWithoutTheHud) {
    hud->StartBonusLogic(BonusType::Cups, Now() + 30);
    // IsBonusActive is static and may be asked with no HUD at all; it must answer false instead of
    // following a null instance.
    scene->DestroyImmediate(hud->gameObject());
    EXPECT_EQ(Interface::Instance(), nullptr);
    EXPECT_FALSE(Interface::IsBonusActive(BonusType::Cups));
}

// A running bonus whose timer goes stops with it, while the HUD and the other timers stay.
TEST_F(BonusTimerTest, NoBonusRunsOnceItsTimerIsDestroyed) {
    for (const DestroyCase& c : DestroyCases) {
        SCOPED_TRACE(c.name);
        auto& o = scene->CreateObject("RushTimer", panel);
        auto& timer = o.AddComponent<BonusTimer>();
        timer.MyType = BonusType::Rush;   // the countdown of the bonus whose preset it fills, as the scene builds it
        timer.TimerLabel = &scene->CreateObject("Label", &o).AddComponent<engine::Text>();
        timer.ProgressValue = &scene->CreateObject("Fill", &o).AddComponent<engine::Image>();
        // Takes the place of the fixture's Rush timer, so each round has a new one to destroy.
        hud->BonusRush.Timer = &timer;
        hud->StartBonusLogic(BonusType::Rush, Now() + 30);
        hud->StartBonusLogic(BonusType::Speed, Now() + 30);
        ASSERT_TRUE(Interface::IsBonusActive(BonusType::Rush));

        // In the held cases this pointer keeps the component's memory alive after its destruction,
        // so the answer can't depend on the memory having been freed.
        std::shared_ptr<engine::Component> hold = c.held ? timer.SharedFromThisBase() : nullptr;
        if (c.immediate) {
            scene->DestroyImmediate(o);
        } else {
            // Destroy only marks the object; it goes when the frame ends, hence the check before
            // the frame and the one after it.
            scene->Destroy(o);
            EXPECT_TRUE(Interface::IsBonusActive(BonusType::Rush)) << "still there until the frame ends";
            Frames(1, 0.25f);
        }
        EXPECT_FALSE(Interface::IsBonusActive(BonusType::Rush));
        EXPECT_TRUE(Interface::IsBonusActive(BonusType::Speed));
    }
}

// A destroyed HUD runs no bonus, whether it goes at the frame's end or at once, and while something
// still holds its memory.
TEST_F(BonusTimerTest, NoBonusRunsOnceTheHudIsDestroyed) {
    for (const DestroyCase& c : DestroyCases) {
        SCOPED_TRACE(c.name);
        auto& other = scene->CreateObject("OtherHUD", canvas).AddComponent<Interface>();
        // Borrows the fixture's timer, which outlives this HUD. The later false must therefore
        // come from the missing HUD, not from a missing timer.
        other.BonusCups.Timer = &Timer(BonusType::Cups);
        ASSERT_EQ(Interface::Instance(), &other);
        other.StartBonusLogic(BonusType::Cups, Now() + 30);
        ASSERT_TRUE(Interface::IsBonusActive(BonusType::Cups));

        std::shared_ptr<engine::Component> hold = c.held ? other.SharedFromThisBase() : nullptr;
        if (c.immediate) {
            scene->DestroyImmediate(other.gameObject());
        } else {
            scene->Destroy(other.gameObject());
            EXPECT_EQ(Interface::Instance(), &other);   // still there until the frame ends
            Frames(1, 0.25f);
        }
        // The fixture's own HUD still exists but doesn't take the place back. The next round's new
        // HUD becomes the instance again.
        EXPECT_EQ(Interface::Instance(), nullptr);
        EXPECT_FALSE(Interface::IsBonusActive(BonusType::Cups));
    }
}

}  // namespace
