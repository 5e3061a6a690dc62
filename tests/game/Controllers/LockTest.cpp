/*
 * Checks how the lock on a stage follows the player's level and the state of the stage before it.
 * A test saves progress, builds stages with AddStage and calls Start, then compares glass,
 * animator, unlock button and pulse through ExpectWaiting or ExpectReady. Reaching the needed
 * level makes a lock ready, while its button becomes clickable only when the previous stage is
 * open too. Changes after Start come from LevelUp or Unlock, and the locks have to pick them up
 * without a second Start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../UI/HudFixture.h"
#include "game/Controllers/Lock.h"
#include "game/UI/Buttons/PulsingButton.h"
#include "game/UI/Buttons/UnlockStageButton.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using Assets::Scripts::Model::CoffeeMachineState;
using hudtest::HudFixture;

// Locked stages with their lock part: label, glass, the level unlock button and an animator whose
// default state is not "Idle". No advert unlock button.
class LockTest : public HudFixture {
protected:
    struct Stage {
        CoffeeMachine* machine;
        engine::GameObject* open;
        Lock* lock;
        engine::Text* label;
        engine::Image* glass;
        engine::Animator* animator;
        UnlockStageButton* unlock;
        engine::Button* button;
        PulsingButton* pulse;
    };

    // The index counts from zero, so AddStage(4, 8) builds what the label calls stage 5, with
    // level 8 as its need. Call it before Start, as the tests here do.
    Stage AddStage(int index, int32_t need) {
        Stage s{};
        s.machine = &AddMachine(index, nullptr, need);
        engine::GameObject& stage = s.machine->gameObject();
        s.open = &scene->CreateObject("Open", &stage);
        s.open->AddComponent<Open>();
        // Starts hidden, so finding it active later proves that the unlock switched it on.
        s.open->SetActive(false);
        auto& lockPart = scene->CreateObject("LockPart", &stage);
        s.animator = &lockPart.AddComponent<engine::Animator>();
        // Added ahead of "Idle" so that the animator does not begin in "Idle"; otherwise
        // ExpectWaiting could not tell a waiting lock from a ready one.
        s.animator->AddState("Locked", std::make_shared<engine::AnimationClip>());
        s.animator->AddState("Idle", std::make_shared<engine::AnimationClip>());
        s.lock = &lockPart.AddComponent<Lock>();
        s.lock->_activeGlass = "glass_active";
        s.lock->_inactiveGlass = "glass_inactive";
        s.label = &scene->CreateObject("Label", &lockPart).AddComponent<engine::Text>();
        s.lock->_stageLabel = s.label;
        auto& glass = scene->CreateObject("Glass", &lockPart);
        glass.AddComponent<Glass>();
        s.glass = &glass.AddComponent<engine::Image>();
        auto& unlock = scene->CreateObject("Unlock", &lockPart);
        unlock.AddComponent<engine::Image>();
        s.button = &unlock.AddComponent<engine::Button>();
        s.pulse = &unlock.AddComponent<PulsingButton>();
        s.unlock = &unlock.AddComponent<UnlockStageButton>();
        unlock.SetActive(false);   // the lock shows it
        return s;
    }

    static void ExpectWaiting(const Stage& s) {
        EXPECT_EQ(s.glass->sprite, "glass_inactive");
        EXPECT_NE(s.animator->currentState(), "Idle");
        EXPECT_FALSE(s.unlock->gameObject().activeSelf());
    }
    // Being ready and being clickable are separate: the level alone lights the glass and shows the
    // button, and clickable says whether it also reacts. The pulse has to agree with the button,
    // so a button that cannot be pressed does not pulse.
    static void ExpectReady(const Stage& s, bool clickable) {
        EXPECT_EQ(s.glass->sprite, "glass_active");
        EXPECT_EQ(s.animator->currentState(), "Idle");
        EXPECT_TRUE(s.unlock->gameObject().activeSelf());
        EXPECT_EQ(s.button->interactable(), clickable);
        EXPECT_EQ(s.pulse->_pulsing, clickable);
    }
};

TEST_F(LockTest, LabelNamesTheStageAndItsUnlockLevel) {
    // Stage 4 is open, so stage 5's button may be clickable; the label does not depend on it.
    Record(3)->state = CoffeeMachineState::Opened;
    const Stage s = AddStage(4, 8);
    Start();
    EXPECT_EQ(s.label->text(), "STAGE 5: LEVEL 8 TO UNLOCK");
}

TEST_F(LockTest, GlassAndButtonFollowTheLevelAroundTheNeed) {
    struct Case {
        int32_t level;
        bool ready;
    };
    // One level below the need of 5, the need itself and a level well above it, so the comparison
    // must include equality.
    for (const Case c : {Case{4, false}, Case{5, true}, Case{9, true}}) {
        SCOPED_TRACE(c.level);
        // Every case gets a new scene, so the stage built for the previous level cannot affect
        // this one.
        NewScene();
        SaveProgress(c.level, 0, 0);
        const Stage s = AddStage(1, 5);
        Start();
        if (c.ready) {
            ExpectReady(s, true);   // stage 1 is open
        } else {
            ExpectWaiting(s);
        }
    }
}

TEST_F(LockTest, LevelUpToTheNeedReadiesTheLockAtOnce) {
    SaveProgress(4, 0, 0);
    const Stage s = AddStage(1, 5);
    Start();
    ExpectWaiting(s);
    // Goes from level 4 to 5. No frame is run before the next check, so the lock has to change
    // during the LevelUp call itself.
    Controller().LevelUp();
    ExpectReady(s, true);
}

TEST_F(LockTest, LevelButtonIsClickableOnlyOnceThePreviousStageIsOpen) {
    // Level 3 satisfies both needs, 2 and 3, which leaves the state of the previous stage as the
    // only difference between the two locks.
    SaveProgress(3, 0, 0);
    const Stage second = AddStage(1, 2);
    const Stage third = AddStage(2, 3);
    Start();
    ExpectReady(second, true);
    ExpectReady(third, false);   // shown, but stage 2 is still locked

    second.unlock->Unlock();
    // Index 1 belongs to Resource2, because resource names count from one.
    EXPECT_EQ(CoffeeFactoryLoader::GetStageState(ResourceTypes::Resource2), CoffeeMachineState::Opened);
    EXPECT_FALSE(second.lock->gameObject().activeSelf());
    EXPECT_TRUE(second.open->activeSelf());
    EXPECT_EQ(recorder->Count("StageUnlocked"), 1);
    // The unlock made every lock re-check: stage 3 can now be opened.
    ExpectReady(third, true);
}

TEST_F(LockTest, HiddenLockKeepsReCheckingWithoutErrors) {
    SaveProgress(2, 0, 0);
    const Stage second = AddStage(1, 2);
    Start();
    second.unlock->Unlock();
    // Drops what start-up and the unlock logged, so only entries caused by the level-up and the
    // two frames count.
    log->Clear();
    Controller().LevelUp();
    Frames(2);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log->Entries().empty()) << log->Entries().front().line;
    EXPECT_FALSE(second.lock->gameObject().activeSelf());
}

}  // namespace
