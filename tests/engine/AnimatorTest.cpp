/*
 * Drives animators through a real scene in fixed steps of an eighth of a second and checks what
 * they leave on the objects, which events they fire and what they log. A test builds a clip, adds
 * it to an Animator as a named state, starts the scene, and then steps it to a known time. Event
 * callbacks append to a shared list, so both order and count can be checked. The last test needs
 * no scene and evaluates single tracks directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneServices.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.125f;   // exact in binary, so event times land on frames

class Cup : public ComponentOf<Cup> {
public:
    // Counts the calls that reach this component through a clip event.
    int appeared = 0;
    void CupAppeared() { ++appeared; }
};

// Destroys its object at once when switched off, as a hook reached from an active track may.
class DestroyedWhenOff : public ComponentOf<DestroyedWhenOff> {
public:
    // Runs in the middle of the animator's pass over its tracks, so the tracks that follow meet an
    // object that is already destroyed.
    void OnDisable() override { scene()->DestroyImmediate(gameObject()); }
};

class AnimatorTest : public ::testing::Test {
protected:
    enginetest::SceneServices services;
    // Bound to a member of services, so services has to stay declared first: members are
    // initialized in order of declaration.
    Scene& scene = *services.scene;
    std::shared_ptr<CapturingLogSink>& log = services.log;
    std::vector<std::string> calls;

    // Returns a callback that records its label in calls. It captures the fixture, so it may run
    // only while the test does.
    std::function<void(GameObject&)> Note(std::string what) {
        return [this, what](GameObject&) { calls.push_back(what); };
    }
    // With time scale and speed at 1, n frames move a play head by n * 0.125 s; eight of them make
    // one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Step(kFrame);
    }
    int Count(const std::string& what) const { return static_cast<int>(std::count(calls.begin(), calls.end(), what)); }
};

TEST_F(AnimatorTest, EventsFireOnceWhenThePlayHeadReachesThem) {
    auto clip = std::make_shared<AnimationClip>();
    clip->duration = 1;
    // Events at the very start, in the middle and at the very end cover both borders of the clip.
    clip->Event(0, "start", Note("start")).Event(0.5f, "half", Note("half")).Event(1, "end", Note("end"));
    GameObject& o = scene.CreateObject("Cup");
    auto& animator = o.AddComponent<Animator>();
    animator.AddState("Appear", clip);
    scene.Start();
    EXPECT_TRUE(calls.empty()) << "nothing fires before the first advance";

    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    Frames(2);   // 0.375
    EXPECT_EQ(Count("half"), 0);
    Frames(1);   // 0.5
    EXPECT_EQ(Count("half"), 1);
    // Far past the end of the clip: a clip that does not loop must not fire its last event again
    // on the frames after it.
    Frames(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "half", "end"}));
    EXPECT_TRUE(animator.finished());

    // Playing again replays from the start.
    animator.Play("Appear");
    // Eight frames are exactly one second, so the end event is reached on the last of them.
    Frames(8);
    EXPECT_EQ(Count("start"), 2);
    EXPECT_EQ(Count("end"), 2);
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsOncePerPass) {
    auto clip = std::make_shared<AnimationClip>();
    clip->duration = 0.5f;
    clip->loop = true;
    clip->Event(0.25f, "tick", Note("tick"));
    GameObject& o = scene.CreateObject("Steam");
    auto& animator = o.AddComponent<Animator>();
    animator.AddState("Steam", clip);
    animator.speed = 3;   // several passes in a single frame are all counted
    scene.Start();
    // Each frame moves the head by 0.375, and eight make 3.0. The ticks fall at 0.25, 0.75, 1.25,
    // 1.75, 2.25 and 2.75. The second frame, from 0.375 to 0.75, crosses the seam at 0.5 and must
    // still catch the tick behind it.
    Frames(8);   // 1 s of game time at speed 3: six passes
    EXPECT_EQ(Count("tick"), 6);
    EXPECT_FALSE(animator.finished());
}

// Three objects share one clip that moves x from 0 to 100 in a second, so x reads as the
// percentage of the clip played.
TEST_F(AnimatorTest, SpeedScalesProgressAndDisabledOrPausedAnimatorsStandStill) {
    auto clip = std::make_shared<AnimationClip>();
    clip->duration = 1;
    clip->AnchoredPosition("", {{0, {0, 0}}, {1, {100, 0}}});
    GameObject& normal = scene.CreateObject("Normal");
    GameObject& fast = scene.CreateObject("Fast");
    GameObject& off = scene.CreateObject("Off");
    for (GameObject* o : {&normal, &fast, &off}) o->AddComponent<Animator>().AddState("Move", clip);
    fast.GetComponent<Animator>()->speed = 2;
    scene.Start();
    // Switched off after the start but before the first frame, so its clip has not moved it yet.
    off.GetComponent<Animator>()->SetEnabled(false);

    Frames(2);   // 0.25 s
    EXPECT_FLOAT_EQ(normal.transform().anchoredPosition.x, 25);
    EXPECT_FLOAT_EQ(fast.transform().anchoredPosition.x, 50);
    EXPECT_FLOAT_EQ(off.transform().anchoredPosition.x, 0);

    // At time scale 0 the scene still steps, but no game time passes.
    scene.time().timeScale = 0;
    Frames(4);
    EXPECT_FLOAT_EQ(normal.transform().anchoredPosition.x, 25);
    scene.time().timeScale = 1;
    // The paused frames must not be made up for: the normal one goes from 0.25 to 0.5, and the
    // fast one from 0.5 to its end at 1.
    Frames(2);
    EXPECT_FLOAT_EQ(normal.transform().anchoredPosition.x, 50);
    EXPECT_FLOAT_EQ(fast.transform().anchoredPosition.x, 100);
}

TEST_F(AnimatorTest, TracksPoseTheirTargetsFromTheFirstMoment) {
    auto clip = std::make_shared<AnimationClip>();
    clip->duration = 1;
    // An empty path means the animator's own object; the others are child names below it, joined
    // by slashes.
    clip->Scale("", {{0, {0, 0, 0}}, {1, {1, 1, 1}}})
        .ImageColor("Coffee", {{0, {1, 1, 1, 0}}, {1, {1, 1, 1, 1}}})
        .Fill("Coffee", {{0, 0}, {1, 0.5f}})
        .TextColor("Label", {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}})
        .Active("Coffee/Steam", {{0, false}, {0.5f, true}});
    GameObject& cup = scene.CreateObject("Cup");
    GameObject& coffee = scene.CreateObject("Coffee", &cup);
    Image& image = coffee.AddComponent<Image>();
    GameObject& steam = scene.CreateObject("Steam", &coffee);
    Text& label = scene.CreateObject("Label", &cup).AddComponent<Text>();
    label.SetText("x");
    cup.AddComponent<Animator>().AddState("Appear", clip);
    // Starts at a value no pose gives, so a render phase that never ran would show.
    Vector3 drawn{-1, -1, -1};
    scene.renderPhase = [&] { drawn = cup.transform().localScale; };
    scene.Start();
    // Posed at the frame's animation step, before anything is drawn: a new cup does not flash.
    EXPECT_EQ(cup.transform().localScale, (Vector3{1, 1, 1}));
    Frames(1);
    // The render phase sees the pose of the same frame, at time 0.125.
    EXPECT_FLOAT_EQ(drawn.x, 0.125f);
    EXPECT_FALSE(steam.activeSelf());

    Frames(1);   // 0.25
    EXPECT_FLOAT_EQ(cup.transform().localScale.x, 0.25f);
    EXPECT_FLOAT_EQ(image.color.a, 0.25f);
    // The fill runs from 0 to 0.5, so a quarter of the way gives 0.125.
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.125f);
    EXPECT_FLOAT_EQ(label.color().b, 0.25f);
    // A new colour has to reach the text's existing runs too, not just the label's own value.
    EXPECT_EQ(label.runs().front().color, label.color());
    EXPECT_FALSE(steam.activeSelf());
    // The head lands exactly on the key at 0.5, and a key counts from its own time on.
    Frames(2);   // 0.5
    EXPECT_TRUE(steam.activeSelf());
    // Fourteen frames in all, well past the end: the last key's value stays on the object.
    Frames(10);
    EXPECT_EQ(cup.transform().localScale, (Vector3{1, 1, 1}));
    // A finished clip lets go: the game may change what it animated.
    cup.transform().localScale = {2, 2, 2};
    Frames(2);
    EXPECT_EQ(cup.transform().localScale, (Vector3{2, 2, 2}));
}

// A cup placed already full switches its animator off right after it was made: it keeps its own
// pose, and a cup made by a task during a frame is posed before that frame is drawn.
TEST_F(AnimatorTest, PoseWaitsForTheAnimationStepOfTheFrame) {
    auto clip = std::make_shared<AnimationClip>();
    clip->duration = 1;
    clip->Scale("", {{0, {0.2f, 0.2f, 1}}, {1, {1, 1, 1}}});
    auto cupTemplate = Scene::CreateTemplate("Cup");
    cupTemplate->AddComponent<Animator>().AddState("Appear", clip);
    GameObject& conveyor = scene.CreateObject("Conveyor");
    scene.Start();

    GameObject& placed = scene.Instantiate(*cupTemplate, &conveyor);
    // Disabled before any frame ran, so the clip's first key of 0.2 must never be applied and the
    // scale stays 1.
    placed.GetComponent<Animator>()->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(placed.transform().localScale, (Vector3{1, 1, 1}));

    // Makes a copy from inside a coroutine, so that the new animator first appears in the middle
    // of a step.
    struct Maker : ComponentOf<Maker> {
        GameObject* tmpl = nullptr;
        Handle<GameObject> made;
        Task Make() {
            co_await NextFrame{};
            made = &scene()->Instantiate(*tmpl, &gameObject());
        }
    };
    auto& maker = conveyor.AddComponent<Maker>();
    maker.tmpl = cupTemplate.get();
    maker.StartCoroutine(maker.Make());
    float drawnScale = -1;
    // Captures locals by reference, so it must not run after the test returns. The handle is empty
    // until the coroutine has made its copy.
    scene.renderPhase = [&] {
        if (maker.made) drawnScale = maker.made->transform().localScale.x;
    };
    Frames(1);
    ASSERT_TRUE(maker.made);
    // The clip gives 0.2 at time 0 and 0.2 + 0.8 * 0.125 = 0.3 after one frame, so the bound holds
    // whether or not the new cup advances in its first frame. Without a pose it would be 1.
    EXPECT_LT(drawnScale, 0.5f) << "drawn in its first pose, not at full size";
}

TEST_F(AnimatorTest, TriggersDefaultStateAndFollowUpStates) {
    auto idle = std::make_shared<AnimationClip>();
    idle->loop = true;
    idle->Event(0, "idle", Note("idle"));
    auto fill = std::make_shared<AnimationClip>();
    fill->duration = 0.25f;
    fill->Event(0, "fill", Note("fill"));
    GameObject& o = scene.CreateObject("Machine");
    auto& animator = o.AddComponent<Animator>();
    // The third argument names the state to enter when the clip ends. It may name a state that is
    // added later, as "Idle" is here.
    animator.AddState("Fill", fill, "Idle");
    animator.AddState("Idle", idle);
    // Without this the first state added would be the one to start, as in the tests with a single
    // state.
    animator.defaultState = "Idle";
    animator.AddTrigger("Fill", "Fill");
    scene.Start();
    EXPECT_EQ(animator.currentState(), "Idle");

    animator.SetTrigger("Fill");
    // The trigger switches at once, without waiting for a frame.
    EXPECT_EQ(animator.currentState(), "Fill");
    Frames(1);
    EXPECT_EQ(Count("fill"), 1);
    // Two frames make 0.25, the full length of the fill clip.
    Frames(1);   // the clip ends and hands over
    EXPECT_EQ(animator.currentState(), "Idle");

    // Unknown names leave the current state running and put a message in the log.
    animator.SetTrigger("Nope");
    animator.Play("Nope");
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_TRUE(log->Contains("Animator on Machine: no trigger \"Nope\""));
    EXPECT_TRUE(log->Contains("Animator on Machine: no state \"Nope\""));

    // Enabling again starts over from the default state.
    animator.Play("Fill");
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_EQ(animator.time(), 0);
}

TEST_F(AnimatorTest, EventsCallComponentsAndFailuresAreLogged) {
    auto clip = std::make_shared<AnimationClip>();
    clip->duration = 1;
    // Two events share the time 0.25: the exception of the first must be caught and logged, and
    // the second must still run.
    clip->Event(0.25f, "boom", [](GameObject&) { throw std::runtime_error("boom"); })
        .Event(0.25f, "CupAppeared", AnimationClip::Call(&Cup::CupAppeared))
        .Event(0.5f, "switch", [](GameObject& o) { o.GetComponent<Animator>()->Play("Other"); })
        .Event(0.5f, "after", Note("after"));
    auto other = std::make_shared<AnimationClip>();
    GameObject& o = scene.CreateObject("Cup");
    Cup& cup = o.AddComponent<Cup>();
    auto& animator = o.AddComponent<Animator>();
    animator.AddState("Appear", clip);
    animator.AddState("Other", other);
    scene.Start();
    // Reaches 0.25, and the next two frames reach 0.5, where the switch happens.
    Frames(2);
    EXPECT_EQ(cup.appeared, 1);
    EXPECT_TRUE(log->Contains("Animation event boom: boom"));
    Frames(2);
    EXPECT_EQ(animator.currentState(), "Other");
    EXPECT_EQ(Count("after"), 0) << "events of a state left in the same step do not run";
}

TEST_F(AnimatorTest, InstancesShareClipsAndAnimateTheirOwnObjects) {
    auto clip = std::make_shared<AnimationClip>();
    clip->duration = 1;
    clip->Fill("Coffee", {{0, 0}, {1, 1}});
    auto original = Scene::CreateTemplate("Cup");
    Image& templateImage = Scene::CreateChild(*original, "Coffee").AddComponent<Image>();
    original->AddComponent<Animator>().AddState("Pour", clip);
    // A value the clip does not give at the time checked below, so a write to the template by
    // mistake would show.
    templateImage.SetFillAmount(0.75f);
    scene.Start();

    GameObject& a = scene.Instantiate(*original, nullptr);
    GameObject& b = scene.Instantiate(*original, nullptr);
    // Ours and the state table that the template and its instances share: instancing copies nothing.
    EXPECT_EQ(clip.use_count(), 2);
    // At time 0.5 the clip's fill is 0.5. Both instances must find the child "Coffee" below
    // themselves, not the template's.
    Frames(4);
    EXPECT_FLOAT_EQ(a.Find("Coffee")->GetComponent<Image>()->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(b.Find("Coffee")->GetComponent<Image>()->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(templateImage.fillAmount(), 0.75f);

    // A state added to one instance is its own: the others keep the table they had.
    a.GetComponent<Animator>()->AddState("Spill", clip);
    EXPECT_TRUE(a.GetComponent<Animator>()->HasState("Spill"));
    EXPECT_FALSE(b.GetComponent<Animator>()->HasState("Spill"));
    EXPECT_FALSE(original->GetComponent<Animator>()->HasState("Spill"));
    EXPECT_TRUE(b.GetComponent<Animator>()->HasState("Pour"));
}

TEST_F(AnimatorTest, TracksAfterAnActiveTrackLookTheirTargetUpAgain) {
    // Both tracks name "Glow": switching it off destroys it, so the colour must not reach it.
    auto clip = std::make_shared<AnimationClip>();
    clip->duration = 1;
    // The order matters: this track has to come first, so that the colour track runs after its
    // target is gone.
    clip->Active("Glow", {{0.0f, false}});
    clip->ImageColor("Glow", {{0.0f, {0.1f, 0.2f, 0.3f, 0.4f}}});
    GameObject& root = scene.CreateObject("Root");
    GameObject& glow = scene.CreateObject("Glow", &root);
    Image& image = glow.AddComponent<Image>();
    image.color = {1, 1, 1, 1};
    glow.AddComponent<DestroyedWhenOff>();
    // Keeps the destroyed object in memory, so that image can still be read after the frames.
    auto keep = glow.SharedFromThisBase();
    root.AddComponent<Animator>().AddState("Fade", clip);
    scene.Start();
    Frames(2);
    EXPECT_TRUE(glow.IsDestroyed());
    // Still the white set above, not the 0.4 and 0.1 of the colour track.
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    EXPECT_FLOAT_EQ(image.color.r, 1.0f);
}

TEST_F(AnimatorTest, ATargetDestroyedWhilePlayingIsLeftAloneAndAReplayFindsItsSuccessor) {
    auto clip = std::make_shared<AnimationClip>();
    clip->duration = 1;
    clip->loop = true;
    clip->Track("Steam", AnimatedProperty::ImageColorA, {{0.0f, 0.2f}, {1.0f, 0.8f}});
    clip->AnchoredPosition("Steam", {{0.0f, {0, 100}}, {1.0f, {0, 130}}});
    GameObject& cup = scene.CreateObject("Cup");
    GameObject& steam = scene.CreateObject("Steam", &cup);
    Image& image = steam.AddComponent<Image>();
    auto& animator = cup.AddComponent<Animator>();
    animator.AddState("Steam", clip);
    scene.Start();
    Frames(2);
    // Two frames in, a quarter of the way from 0.2 to 0.8: 0.35.
    EXPECT_FLOAT_EQ(image.color.a, 0.2f + 0.6f * 0.25f);

    // Gone between two frames, but still in memory: nothing may write to it any more.
    auto keep = steam.SharedFromThisBase();
    scene.DestroyImmediate(steam);
    // Marks that the clip cannot produce: its alpha stays between 0.2 and 0.8, and its y between
    // 100 and 130.
    image.color.a = -1;
    steam.transform().anchoredPosition = {-1, -1};
    Frames(2);
    EXPECT_FLOAT_EQ(image.color.a, -1.0f);
    EXPECT_FLOAT_EQ(steam.transform().anchoredPosition.y, -1.0f);

    // Playing the same state again looks for its target again and takes the new one.
    GameObject& next = scene.CreateObject("Steam", &cup);
    Image& nextImage = next.AddComponent<Image>();
    animator.Play("Steam");
    Frames(1);
    // Play starts from 0 again, so one frame gives 0.275 for the alpha and 103.75 for y.
    EXPECT_FLOAT_EQ(nextImage.color.a, 0.2f + 0.6f * 0.125f);
    EXPECT_FLOAT_EQ(next.transform().anchoredPosition.y, 100 + 30 * 0.125f);
    // The old image still carries its mark, so the replay did not bind to both objects.
    EXPECT_FLOAT_EQ(image.color.a, -1.0f);
}

// Clips of few and of many tracks keep their bindings in different places: switching between
// them, and back to a state bound before, must pose the current clip's targets only.
TEST_F(AnimatorTest, StatesOfFewAndManyTracksPoseTheirOwnTargetsWhenSwitched) {
    auto few = std::make_shared<AnimationClip>();
    few->duration = 1;
    // The end values of 8 make the results whole: 1 after one frame and 2 after two.
    few->AnchoredPosition("Steam", {{0.0f, {0, 0}}, {1.0f, {0, 8}}});
    auto many = std::make_shared<AnimationClip>();
    many->duration = 1;
    many->Scale("", {{0.0f, {0, 0, 0}}, {1.0f, {8, 8, 8}}})
        .ImageColor("Steam", {{0.0f, {0, 0, 0, 0}}, {1.0f, {8, 8, 8, 8}}})
        .Fill("Steam", {{0.0f, 0}, {1.0f, 1}});
    GameObject& cup = scene.CreateObject("Cup");
    GameObject& steam = scene.CreateObject("Steam", &cup);
    Image& image = steam.AddComponent<Image>();
    auto& animator = cup.AddComponent<Animator>();
    animator.AddState("Few", few);
    animator.AddState("Many", many);
    scene.Start();
    Frames(1);   // Few at 0.125
    EXPECT_FLOAT_EQ(steam.transform().anchoredPosition.y, 1);

    // Covers each change of direction, a return to a state played before, and the same state
    // played twice in a row.
    const std::vector<std::string> order{"Many", "Few", "Many", "Many", "Few"};
    for (size_t k = 0; k < order.size(); ++k) {
        SCOPED_TRACE(k);
        // Marks on every target: the state not playing must leave its own alone.
        cup.transform().localScale = {-1, -1, -1};
        steam.transform().anchoredPosition = {-1, -1};
        image.color = {-1, -1, -1, -1};
        image.SetFillAmount(0.75f);
        animator.Play(order[k]);
        Frames(2);   // 0.25 into the state
        if (order[k] == "Many") {
            EXPECT_EQ(cup.transform().localScale, (Vector3{2, 2, 2}));
            EXPECT_FLOAT_EQ(image.color.a, 2);
            EXPECT_FLOAT_EQ(image.color.r, 2);
            EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);
            // Only the other state moves the position, so the mark must survive.
            EXPECT_FLOAT_EQ(steam.transform().anchoredPosition.y, -1);
        } else {
            EXPECT_FLOAT_EQ(steam.transform().anchoredPosition.y, 2);
            EXPECT_FLOAT_EQ(steam.transform().anchoredPosition.x, 0);
            EXPECT_EQ(cup.transform().localScale, (Vector3{-1, -1, -1}));
            EXPECT_FLOAT_EQ(image.color.a, -1);
            // A late write by the state left behind would have changed the 0.75.
            EXPECT_FLOAT_EQ(image.fillAmount(), 0.75f);
        }
    }
}

// Plays each key list through an animator and compares the result with a separate track evaluated
// at the same time.
TEST_F(AnimatorTest, ATrackWhoseKeysAllHoldOneValuePosesAsTheBlendWould) {
    // The pose of such a track skips the blend; its value must still be the blend's, bit for bit.
    const float negativeZero = -0.0f;
    const std::vector<std::vector<Keyframe>> keyLists{
        {{0.0f, 0.75f}, {0.5f, 0.75f}, {1.0f, 0.75f}},
        {{0.0f, 0.0f}, {1.0f, 0.0f}},
        {{0.0f, negativeZero}, {1.0f, negativeZero}},   // a blend of -0 and -0 is +0
        {{0.0f, 0.0f}, {1.0f, negativeZero}},
        {{0.25f, 3.0f}},
        {{0.0f, 1.0f}, {1.0f, 2.0f}},
    };
    for (size_t k = 0; k < keyLists.size(); ++k) {
        SCOPED_TRACE(k);
        auto clip = std::make_shared<AnimationClip>();
        clip->duration = 1;
        clip->Track("", AnimatedProperty::LocalScaleX, keyLists[k]);
        GameObject& o = scene.CreateObject("Cup" + std::to_string(k));
        auto& animator = o.AddComponent<Animator>();
        animator.AddState("Hold", clip);
        // Only the first round starts the scene; the later objects join one that is already
        // running.
        if (!scene.started()) scene.Start();
        animator.Play("Hold");
        const AnimationTrack blended{"", AnimatedProperty::LocalScaleX, keyLists[k]};
        for (int frame = 1; frame <= 4; ++frame) {
            Frames(1);
            const float expected = blended.Evaluate(static_cast<float>(frame) * kFrame);
            // Compares bits because +0 and -0 are equal as floats, and their difference is what
            // the zero lists are about.
            EXPECT_EQ(std::bit_cast<uint32_t>(o.transform().localScale.x), std::bit_cast<uint32_t>(expected))
                << "frame " << frame << ": " << o.transform().localScale.x << " against " << expected;
        }
        scene.DestroyImmediate(o);
    }
}

}  // namespace

TEST(AnimationTrackTest, ValuesBetweenKeysAreStraightLinesAndHoldOutsideThem) {
    const std::vector<Keyframe> three{{0.0f, 0.2f}, {0.3f, 1.1f}, {0.4f, 1.0f}};
    // Two keys at 0.5 make a jump: the value is 1 up to that time, 3 on it, and 4 halfway from
    // there to the key at 1.
    const std::vector<Keyframe> step{{0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, 3.0f}, {1.0f, 5.0f}};
    struct Case {
        const std::vector<Keyframe>* keys;
        AnimatedProperty property;
        float time, expected;
    };
    const Case cases[] = {
        {&three, AnimatedProperty::LocalScaleX, -1.0f, 0.2f},
        {&three, AnimatedProperty::LocalScaleX, 0.15f, 0.2f + (1.1f - 0.2f) * ((0.15f - 0.0f) / 0.3f)},
        {&three, AnimatedProperty::LocalScaleX, 0.3f, 1.1f},   // on a middle key: the segment after it
        {&three, AnimatedProperty::LocalScaleX, 0.35f, 1.1f + (1.0f - 1.1f) * ((0.35f - 0.3f) / (0.4f - 0.3f))},
        {&three, AnimatedProperty::LocalScaleX, 0.4f, 1.0f},
        {&three, AnimatedProperty::LocalScaleX, 9.0f, 1.0f},
        // Two keys at one time jump: the later one counts from that time on.
        {&step, AnimatedProperty::ImageColorA, 0.49f, 1.0f},
        {&step, AnimatedProperty::ImageColorA, 0.5f, 3.0f},
        {&step, AnimatedProperty::ImageColorA, 0.75f, 4.0f},
        // Active steps from key to key without blending.
        {&three, AnimatedProperty::Active, 0.35f, 1.1f},
        {&three, AnimatedProperty::Active, 0.29f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        AnimationTrack track{"", c.property, *c.keys};
        EXPECT_FLOAT_EQ(track.Evaluate(c.time), c.expected);
    }
    // A track without keys gives 0 instead of reading a first key.
    EXPECT_EQ(AnimationTrack{}.Evaluate(0.5f), 0.0f);
}
