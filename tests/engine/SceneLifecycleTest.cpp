/*
 * Checks the life of objects and components in a scene: waking, starting, the passes of a frame,
 * copying, lookups and destruction. Probe components write each hook they receive into one journal
 * owned by the fixture, and the tests compare its order with the expected one. A test mostly
 * builds its tree, calls Start and then drives frames with Step. Some changes act at once, such as
 * activation, while others wait for a frame, such as Start hooks and ordinary destruction. The
 * last tests change the scene from inside its own hooks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SceneServices.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"

using namespace engine;

namespace {

// Records every hook it receives into a shared journal, as "name:Hook".
class Probe : public ComponentOf<Probe> {
public:
    // Not owned; it points at the fixture's vector. Copying a template copies the pointer and the
    // label as well, so clones report to the same journal under the same name.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    bool throwInUpdate = false;
    int updates = 0;
    void Note(const char* hook) const {
        // Hooks that run before AddProbe has set the pointer leave no entry. The tests therefore
        // add their probes before Start or on a template.
        if (journal) journal->push_back(label + ":" + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Counted before the throw, so a failing probe still shows how many times it was called.
        ++updates;
        Note("Update");
        if (throwInUpdate) throw std::runtime_error("probe failed");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus:true" : "Focus:false"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause:true" : "Pause:false"); }
};

// Joins the late pass only, as an animator does.
class LateProbe : public ComponentOf<LateProbe> {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    // Unlike Probe, this does not check the pointer, so the journal must be set before the first
    // frame.
    void LateUpdate() override { journal->push_back(label + ":Late"); }
};

// Joins every pass.
class EveryPassProbe : public ComponentOf<EveryPassProbe> {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void FixedUpdate() override { journal->push_back(label + ":Fixed"); }
    void Update() override { journal->push_back(label + ":Update"); }
    void LateUpdate() override { journal->push_back(label + ":Late"); }
};

class Marker : public ComponentOf<Marker> {
public:
    int value = 0;
};

// A small class family for lookups by class: a base, a class made from it, one derived without a
// class of its own, an interface.
class Speaker {
public:
    virtual ~Speaker() = default;
    // Not a component itself: GetComponent<Speaker> has to find it as a second base of Dog.
    virtual int Word() const = 0;
};
class Animal : public ComponentOf<Animal> {};
// The second argument names the component class to build on, so a Dog is also found as an Animal.
class Dog : public ComponentOf<Dog, Animal>, public Speaker {
public:
    int Word() const override { return 1; }
};
class Puppy : public ComponentOf<Puppy, Dog> {};
class Stray : public Dog {};

class SceneTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;
    enginetest::SceneServices services;
    // A shorthand into services, which is declared above it and so is already built when the
    // reference binds.
    std::shared_ptr<CapturingLogSink>& log = services.log;
    // Fills in the journal and label after the component is attached; the reference returned lets
    // a test change the probe further.
    Probe& AddProbe(GameObject& o, std::string label) {
        auto& p = o.AddComponent<Probe>();
        p.journal = &journal;
        p.label = std::move(label);
        return p;
    }
    size_t Count(const std::string& entry) const { return std::count(journal.begin(), journal.end(), entry); }
};

TEST_F(SceneTest, EveryAwakeRunsBeforeAnyStartInHierarchyOrder) {
    Scene scene;
    auto& a = scene.CreateObject("A");
    auto& b = scene.CreateObject("B", &a);
    auto& c = scene.CreateObject("C");
    AddProbe(a, "a");
    AddProbe(b, "b");
    AddProbe(c, "c");
    // Awake and OnEnable come as a pair per object, parent before child, and the Start hooks
    // follow once the last object is awake.
    scene.Start();
    std::vector<std::string> expected{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "c:Awake",
                                      "c:OnEnable", "a:Start", "b:Start", "c:Start"};
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneTest, InactiveObjectAwakesAtFirstActivationOnly) {
    Scene scene;
    auto& parent = scene.CreateObject("Parent");
    auto& child = scene.CreateObject("Child", &parent);
    // Switched off before the scene starts, so neither Start nor a frame wakes the probe.
    child.SetActive(false);
    AddProbe(child, "child");
    scene.Start();
    scene.Step(0.016f);
    EXPECT_TRUE(journal.empty());

    child.SetActive(true);
    // Activation in a running scene calls the two hooks inside SetActive, without waiting for a
    // frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
    scene.Step(0.016f);   // Start comes before the first Update, in the next frame
    EXPECT_EQ(journal[2], "child:Start");
    EXPECT_EQ(journal[3], "child:Update");

    journal.clear();
    child.SetActive(false);
    child.SetActive(true);
    // No second Awake: waking happens once in a component's life, while enabling follows each
    // switch.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:OnDisable", "child:OnEnable"}));
}

TEST_F(SceneTest, ObjectUnderInactiveParentIsNotActiveInHierarchy) {
    Scene scene;
    auto& parent = scene.CreateObject("Parent");
    auto& child = scene.CreateObject("Child", &parent);
    parent.SetActive(false);
    AddProbe(child, "child");
    scene.Start();
    // The object's own flag and the one that includes its ancestors are separate; the hooks follow
    // the second.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    EXPECT_EQ(Count("child:Awake"), 1u);
}

// The hierarchy flag is kept per object: every way an ancestor changes must reach the descendants.
TEST_F(SceneTest, ActiveInHierarchyFollowsEveryChangeAboveIt) {
    Scene scene;
    auto& root = scene.CreateObject("Root");
    auto& mid = scene.CreateObject("Mid", &root);
    auto& leaf = scene.CreateObject("Leaf", &mid);
    auto& off = scene.CreateObject("Off");
    off.SetActive(false);
    scene.Start();

    root.SetActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    // Switched off while its parent is already off, so nothing visible changes yet, but the flag
    // has to be remembered when root comes back.
    mid.SetActive(false);
    root.SetActive(true);
    EXPECT_FALSE(leaf.activeInHierarchy());   // mid is still off
    mid.SetActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());

    // Moving under an inactive parent counts like switching off, and the change has to reach leaf,
    // two levels below off.
    mid.SetParent(&off);
    EXPECT_FALSE(leaf.activeInHierarchy());
    off.SetActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());
    off.SetActive(false);
    mid.SetParent(nullptr);   // a root again
    EXPECT_TRUE(leaf.activeInHierarchy());

    // Copies and new children take the flag of where they are put.
    auto original = Scene::CreateTemplate("Template");
    Scene::CreateChild(*original, "Part");
    // The copy takes its activity from the new parent, not from the template, and so does its
    // child.
    GameObject& hidden = scene.Instantiate(*original, &off);
    EXPECT_FALSE(hidden.GetChild(0)->activeInHierarchy());
    EXPECT_FALSE(scene.CreateObject("New", &off).activeInHierarchy());
    off.SetActive(true);
    EXPECT_TRUE(hidden.GetChild(0)->activeInHierarchy());
    EXPECT_TRUE(scene.Instantiate(*original, &leaf).GetChild(0)->activeInHierarchy());

    scene.DestroyImmediate(mid);
    // leaf went with mid but can still be read here, as destroyed objects stay in memory until a
    // later frame.
    EXPECT_FALSE(leaf.activeInHierarchy());
}

TEST_F(SceneTest, InstantiatedDuringFrameStartsBeforeItsFirstUpdateNextFrame) {
    Scene scene;
    auto tmpl = Scene::CreateTemplate("Cup");
    AddProbe(*tmpl, "cup");
    scene.Start();
    EXPECT_TRUE(journal.empty()) << "templates never run";

    // Instantiate wakes the copy before it returns; Start waits for the next Step, where it comes
    // ahead of Update.
    auto& clone = scene.Instantiate(*tmpl, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"cup:Awake", "cup:OnEnable"}));
    scene.Step(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"cup:Awake", "cup:OnEnable", "cup:Start", "cup:Update"}));
    // The copy does not inherit the template state, or it would never run.
    EXPECT_FALSE(clone.IsTemplate());
}

TEST_F(SceneTest, InstantiateCopiesTreeAndFieldValues) {
    Scene scene;
    auto tmpl = Scene::CreateTemplate("Root");
    tmpl->AddComponent<Marker>().value = 7;
    auto& child = Scene::CreateChild(*tmpl, "Child");
    child.tag = "ConveyorBoost";
    child.transform().anchoredPosition = {12, 34};
    child.AddComponent<Marker>().value = 9;
    auto& hidden = Scene::CreateChild(*tmpl, "Hidden");
    // A child switched off in the template must arrive switched off in the copy, which is checked
    // by index below.
    hidden.SetActive(false);
    scene.Start();

    auto& parent = scene.CreateObject("Parent");
    auto& copy = scene.Instantiate(*tmpl, &parent);
    // An ASSERT, because the checks below read children 0 and 1.
    ASSERT_EQ(copy.childCount(), 2u);
    EXPECT_EQ(copy.GetComponent<Marker>()->value, 7);
    EXPECT_EQ(copy.GetChild(0)->GetComponent<Marker>()->value, 9);
    EXPECT_EQ(copy.GetChild(0)->tag, "ConveyorBoost");
    EXPECT_EQ(copy.GetChild(0)->transform().anchoredPosition, (Vector2{12, 34}));
    EXPECT_FALSE(copy.GetChild(1)->activeSelf());
    EXPECT_EQ(copy.parent(), &parent);
    // The copy is independent of the template.
    copy.GetComponent<Marker>()->value = 1;
    // Changing the copy's value to 1 leaves the template's 7, so later copies start from the same
    // values.
    EXPECT_EQ(tmpl->GetComponent<Marker>()->value, 7);
}

TEST_F(SceneTest, OnDestroyOnlyAfterAwake) {
    Scene scene;
    auto& awake = scene.CreateObject("Awake");
    auto& sleeping = scene.CreateObject("Sleeping");
    sleeping.SetActive(false);
    AddProbe(awake, "awake");
    AddProbe(sleeping, "sleeping");
    scene.Start();
    journal.clear();
    scene.Destroy(awake);
    scene.Destroy(sleeping);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    scene.Step(0.016f);
    EXPECT_EQ(Count("awake:OnDisable"), 1u);
    EXPECT_EQ(Count("awake:OnDestroy"), 1u);
    // The sleeping object never woke, so it is removed without a farewell; OnDestroy is paired
    // with Awake.
    EXPECT_EQ(Count("sleeping:OnDestroy"), 0u);
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(SceneTest, HandlesReadEmptyOnceTargetIsDestroyed) {
    Scene scene;
    auto& o = scene.CreateObject("Cup");
    auto& m = o.AddComponent<Marker>();
    // A handle refers to its target without keeping it alive.
    Handle<GameObject> ho(&o);
    Handle<Marker> hm(&m);
    Handle<Marker> never;
    scene.Start();
    EXPECT_TRUE(ho);
    scene.Destroy(o);
    EXPECT_TRUE(ho) << "still there until the end of the frame";
    scene.Step(0.016f);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hm);
    // A handle whose target is gone compares equal to one that was never set.
    EXPECT_TRUE(hm == never);
    // Use through an empty handle gives a catchable error instead of touching freed memory.
    EXPECT_THROW(hm->value = 3, NullReferenceError);
}

TEST_F(SceneTest, DestroyAfterDelayCountsGameTime) {
    Scene scene;
    auto& o = scene.CreateObject("Cup");
    Handle<GameObject> h(&o);
    scene.Start();
    scene.Destroy(o, 1.0f);
    scene.time().timeScale = 0;
    // 2.4 s of frames go by, more than the delay of 1 s, but at time scale 0 none of it counts.
    for (int i = 0; i < 120; ++i) scene.Step(0.02f);
    EXPECT_TRUE(h) << "paused game time does not count";
    scene.time().timeScale = 1;
    // 49 steps make 0.98 s, just short of the delay. The 50th brings it to about 1.0, where float
    // rounding may leave the sum a little low, so the handle is checked one step later.
    for (int i = 0; i < 49; ++i) scene.Step(0.02f);
    EXPECT_TRUE(h);
    scene.Step(0.02f);
    scene.Step(0.02f);
    EXPECT_FALSE(h);
}

// The scene looks at its delayed destroys only once the earliest is due: one asked for later
// but due sooner than all the others must still go in its own frame.
TEST_F(SceneTest, EachDelayedDestroyGoesInTheFrameItFallsDue) {
    // For example, B is asked for after step 2, at 0.25 s, with a delay of 0.5 s; it falls due at
    // 0.75 s, which is step 6.
    struct Case {
        const char* name;
        int askedAfterStep;
        float delay;
        int goneAfterStep;
    };
    // Steps of 1/8 s, so every due time is exact.
    const Case cases[] = {
        {"A", 0, 1.0f, 8},
        {"B", 2, 0.5f, 6},
        {"C", 3, 0.25f, 5},     // sooner than B, which was the earliest
        {"D", 5, 0.125f, 6},    // asked in the frame that C went
        {"E", 6, 0.125f, 7},    // sooner than A, the only one left
        {"F", 6, 0.0f, 7},      // no delay: at the end of the next frame
    };
    Scene scene;
    std::vector<Handle<GameObject>> handles;
    for (const Case& c : cases) handles.emplace_back(&scene.CreateObject(c.name));
    scene.Start();
    // -1 stands for not gone yet; the first step at which the handle reads empty is recorded once.
    std::vector<int> gone(std::size(cases), -1);
    // Round 0 runs no frame, so that A can be asked for before the first one. The last round goes
    // one past step 8, the latest due time.
    for (int step = 0; step <= 9; ++step) {
        if (step > 0) scene.Step(0.125f);
        for (size_t i = 0; i < std::size(cases); ++i) {
            // Looked at before new requests are made, so what is seen is the work of the step just
            // run.
            if (gone[i] < 0 && !handles[i]) gone[i] = step;
            if (cases[i].askedAfterStep == step) scene.Destroy(*handles[i], cases[i].delay);
        }
    }
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(gone[i], cases[i].goneAfterStep) << cases[i].name;
}

TEST_F(SceneTest, ErrorInHookIsLoggedAndOthersStillRun) {
    Scene scene;
    auto& a = scene.CreateObject("A");
    auto& bad = AddProbe(a, "bad");
    bad.throwInUpdate = true;
    auto& good = AddProbe(scene.CreateObject("B"), "good");
    scene.Start();
    scene.Step(0.016f);
    scene.Step(0.016f);
    // A throw ends that one call only: the failing component stays in the pass and is called again
    // in the next frame.
    EXPECT_EQ(bad.updates, 2);
    EXPECT_EQ(good.updates, 2);
    // Contains compares whole lines, so this is the full message: the class, the hook and the text
    // of the exception.
    EXPECT_TRUE(log->Contains("Probe.Update: probe failed"));
}

TEST_F(SceneTest, SwitchedOffOrDestroyedComponentsLeaveEveryPassTheyJoined) {
    Scene scene;
    // As long as the frames below, so each frame runs exactly one fixed step.
    scene.time().fixedDeltaTime = 0.25f;
    auto add = [&]<class T>(T& c, const char* label) -> T& {
        c.journal = &journal;
        c.label = label;
        return c;
    };
    GameObject& lateOnly = scene.CreateObject("LateOnly");
    add(lateOnly.AddComponent<LateProbe>(), "late");
    GameObject& every = scene.CreateObject("Every");
    add(every.AddComponent<EveryPassProbe>(), "every");
    GameObject& doomed = scene.CreateObject("Doomed");
    add(doomed.AddComponent<EveryPassProbe>(), "doomed");
    scene.Start();
    // Clears the journal first and returns a copy, so each comparison sees the calls of one frame.
    auto frame = [&] {
        journal.clear();
        scene.Step(0.25f);
        return journal;
    };
    using Calls = std::vector<std::string>;
    // A pass is finished for all its components before the next begins: fixed steps, then Update,
    // then the late pass. Within a pass the order is that of creation.
    EXPECT_EQ(frame(), (Calls{"every:Fixed", "doomed:Fixed", "every:Update", "doomed:Update", "late:Late",
                              "every:Late", "doomed:Late"}));

    lateOnly.SetActive(false);
    every.SetActive(false);
    // Two objects switched off and one destroyed outright: both ways of leaving must take the
    // component out of the passes it had joined.
    scene.DestroyImmediate(doomed);
    EXPECT_EQ(frame(), Calls{});
    // Back on, each joins its passes once more, after those still in them: one call per pass.
    every.SetActive(true);
    lateOnly.SetActive(true);
    EXPECT_EQ(frame(), (Calls{"every:Fixed", "every:Update", "every:Late", "late:Late"}));
    // A second frame with the same calls shows that rejoining left no double entry behind.
    EXPECT_EQ(frame(), (Calls{"every:Fixed", "every:Update", "every:Late", "late:Late"}));
}

TEST_F(SceneTest, DisabledComponentGetsNoUpdate) {
    Scene scene;
    auto& p = AddProbe(scene.CreateObject("A"), "a");
    scene.Start();
    // This switches off the component, while its object stays active.
    p.SetEnabled(false);
    scene.Step(0.016f);
    EXPECT_EQ(p.updates, 0);
    EXPECT_EQ(Count("a:OnDisable"), 1u);
    p.SetEnabled(true);
    scene.Step(0.016f);
    // The frame spent disabled is not made up for: one Update, not two.
    EXPECT_EQ(p.updates, 1);
}

TEST_F(SceneTest, LookupsFollowHierarchyAndActivity) {
    Scene scene;
    auto& root = scene.CreateObject("Root");
    auto& inactive = scene.CreateObject("Inactive", &root);
    inactive.SetActive(false);
    // Active by its own flag but below an inactive object, so lookups that skip inactive objects
    // must not reach it.
    auto& deep = scene.CreateObject("Deep", &inactive);
    deep.AddComponent<Marker>().value = 1;
    auto& active = scene.CreateObject("Active", &root);
    active.AddComponent<Marker>().value = 2;
    auto& leaf = scene.CreateObject("Leaf", &active);
    scene.Start();

    EXPECT_EQ(root.GetComponentInChildren<Marker>()->value, 2);
    // With inactive objects included, the walk goes down the first branch before the second and
    // meets Deep's 1 ahead of Active's 2.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->value, 1);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(false).size(), 1u);
    // Leaf has no Marker of its own, so the search goes up and stops at its parent.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>()->value, 2);
    // A plain GetComponent looks at the object itself, not at its children.
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Marker>()->value, 2);
    EXPECT_EQ(scene.FindByPath("Root/Active/Leaf"), &leaf);
    EXPECT_EQ(scene.FindByPath("Root/Nope"), nullptr);
    EXPECT_EQ(leaf.Path(), "Root/Active/Leaf");
}

TEST_F(SceneTest, LookupsByClassFindDerivedClassesAndInterfaces) {
    Scene scene;
    auto& animal = scene.CreateObject("Animal");
    animal.AddComponent<Animal>();
    auto& dog = scene.CreateObject("Dog");
    // Put in front of the Dog, so a lookup has to pass over a component that does not match.
    dog.AddComponent<Marker>();
    dog.AddComponent<Dog>();
    auto& puppy = scene.CreateObject("Puppy");
    puppy.AddComponent<Puppy>();
    auto& stray = scene.CreateObject("Stray");
    stray.AddComponent<Stray>();
    scene.Start();

    // One row per object, with the classes its component should be found as. A puppy, for
    // instance, is an animal, a dog and a speaker, but not a stray.
    struct Case {
        GameObject* object;
        bool animal, dog, puppy, stray, speaker;
    };
    const Case cases[] = {
        {&animal, true, false, false, false, false},
        {&dog, true, true, false, false, true},
        {&puppy, true, true, true, false, true},
        {&stray, true, true, false, true, true},
    };
    for (const Case& c : cases) {
        // Adds the object's name to a failure message, since the checks in this loop are the same
        // for each row.
        SCOPED_TRACE(c.object->name);
        EXPECT_EQ(c.object->GetComponent<Animal>() != nullptr, c.animal);
        EXPECT_EQ(c.object->GetComponent<Dog>() != nullptr, c.dog);
        EXPECT_EQ(c.object->GetComponent<Puppy>() != nullptr, c.puppy);
        EXPECT_EQ(c.object->GetComponent<Stray>() != nullptr, c.stray);
        EXPECT_EQ(c.object->GetComponent<Speaker>() != nullptr, c.speaker);
        EXPECT_EQ(c.object->GetComponent<Marker>() != nullptr, c.object == &dog);
        // The match is the component itself, seen as the class asked for.
        if (c.dog) {
            // Both pointers are compared as base pointers, because Dog has two bases and a pointer
            // to one of them may need adjusting.
            EXPECT_EQ(static_cast<Component*>(c.object->GetComponent<Dog>()), c.object->GetComponent<Animal>());
        }
    }
    // The common base matches any component, so the first in the list is returned.
    EXPECT_EQ(dog.GetComponent<Component>(), dog.components().front().get());
}

TEST_F(SceneTest, SiblingOrderCanBeChanged) {
    Scene scene;
    auto& root = scene.CreateObject("Root");
    scene.CreateObject("A", &root);
    scene.CreateObject("B", &root);
    auto& c = scene.CreateObject("C", &root);
    // The others move back by one: A, B, C becomes C, A, B.
    c.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0)->name, "C");
    EXPECT_EQ(root.GetChild(1)->name, "A");
    EXPECT_EQ(c.GetSiblingIndex(), 0);
}

TEST_F(SceneTest, FocusAndPauseReachEveryActiveComponent) {
    Scene scene;
    AddProbe(scene.CreateObject("A"), "a");
    auto& off = scene.CreateObject("Off");
    AddProbe(off, "off");
    // Switched off before Start, so this probe never wakes and must not hear about focus or pause.
    off.SetActive(false);
    scene.Start();
    scene.SendApplicationFocus(false);
    scene.SendApplicationPause(true);
    EXPECT_EQ(Count("a:Focus:false"), 1u);
    EXPECT_EQ(Count("a:Pause:true"), 1u);
    EXPECT_EQ(Count("off:Focus:false"), 0u);
}

class FixedCounter : public ComponentOf<FixedCounter> {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

TEST_F(SceneTest, FixedStepsFollowScaledGameTime) {
    Scene scene;
    auto& f = scene.CreateObject("F").AddComponent<FixedCounter>();
    scene.Start();
    for (int i = 0; i < 10; ++i) scene.Step(0.05f);   // 0.5 s of game time
    // A default step of 0.02 s fits 2.5 times into a frame of 0.05 s. The half left over has to
    // carry into the next frame: dropping it would give 20 steps instead of 25.
    EXPECT_EQ(f.steps, 25);
    scene.time().timeScale = 0;
    for (int i = 0; i < 10; ++i) scene.Step(0.05f);
    EXPECT_EQ(f.steps, 25);
    EXPECT_FLOAT_EQ(scene.time().deltaTime, 0.0f);
    // Paused frames still count as frames, so both loops add ten each.
    EXPECT_EQ(scene.time().frameCount, 20);
}

// Pollers hand finished I/O over after input and before Update, so this frame sees it; one that
// throws or removes itself (or another) mid-phase leaves the rest running.
TEST_F(SceneTest, IoPhaseRunsPollersAfterInputAndBeforeUpdate) {
    Scene scene;
    AddProbe(scene.CreateObject("P"), "probe");
    scene.Start();
    scene.inputPhase = [&] { journal.push_back("input"); };
    // Declared ahead of the first poller, which captures it by reference; it gets its real value
    // when the second poller is added.
    Scene::IoPollId second = 0;
    const Scene::IoPollId first = scene.AddIoPoll([&] {
        journal.push_back("first");
        // Takes out a poller that is due later in the same phase, so the second must not run any
        // more. The throw that follows must not stop the third.
        scene.RemoveIoPoll(second);
        throw std::runtime_error("socket closed");
    });
    second = scene.AddIoPoll([&] { journal.push_back("second"); });
    scene.AddIoPoll([&] { journal.push_back("third"); });
    journal.clear();
    scene.Step(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"input", "first", "third", "probe:Update"}));
    // The error is caught by the phase and logged under its name.
    EXPECT_TRUE(log->Contains("I/O phase: socket closed"));

    scene.RemoveIoPoll(first);
    // Removing an id that was never handed out does nothing.
    scene.RemoveIoPoll(12345);
    journal.clear();
    scene.Step(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"input", "third", "probe:Update"}));
}

}  // namespace

namespace {
// Runs a piece of the test inside a hook, as game code reacting to its own end or start may.
class HookAction : public ComponentOf<HookAction> {
public:
    // Either may stay empty; the hooks check first, because calling an empty std::function throws.
    // Copying a template copies the function too, along with the references it captured.
    std::function<void()> onAwake, onDestroy;
    void Awake() override {
        if (onAwake) onAwake();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};
}  // namespace

TEST_F(SceneTest, AnOnDestroyThatDestroysOtherTreesAtOnceFinishesThemBeforeItsOwnTreeGoesOn) {
    Scene scene;
    auto& a = scene.CreateObject("A");
    auto& a1 = scene.CreateObject("A1", &a);
    auto& a2 = scene.CreateObject("A2", &a);
    auto& b = scene.CreateObject("B");
    auto& b1 = scene.CreateObject("B1", &b);
    AddProbe(a, "a");
    AddProbe(a1, "a1");
    AddProbe(a2, "a2");
    AddProbe(b, "b");
    AddProbe(b1, "b1");
    // A1 takes B and its own later sibling A2 with it: A2 is already waiting in A's walk.
    a1.AddComponent<HookAction>().onDestroy = [&] {
        // Both calls run in the middle of destroying A. Each must have finished its tree when it
        // returns, so the entries of B come before the one of A2.
        scene.DestroyImmediate(b);
        scene.DestroyImmediate(a2);
    };
    scene.Start();
    journal.clear();
    scene.DestroyImmediate(a);
    std::vector<std::string> destroys;
    for (const auto& e : journal) {
        // The journal also holds OnDisable entries, which this test leaves aside.
        if (e.ends_with(":OnDestroy")) destroys.push_back(e);
    }
    // A parent's OnDestroy comes before its children's. The probe on A1 was added before the
    // action, so "a1" is noted first, then come the trees the action destroys. A2 appears once,
    // although A's own walk still has it on its list.
    const std::vector<std::string> expected{"a:OnDestroy", "a1:OnDestroy", "b:OnDestroy", "b1:OnDestroy",
                                            "a2:OnDestroy"};
    EXPECT_EQ(destroys, expected);
    // The objects may still be asked here, because their memory is kept until the Step below.
    for (GameObject* o : {&a, &a1, &a2, &b, &b1}) EXPECT_TRUE(o->IsDestroyed()) << o->name;
    EXPECT_TRUE(scene.Roots().empty());
    scene.Step(0.016f);   // the graveyard empties; nothing of the trees is touched again
    EXPECT_EQ(Count("a2:OnDestroy"), 1u);
}

TEST_F(SceneTest, ACopyDestroyedFromItsOwnAwakeGetsNoFurtherHooks) {
    // The activation walk goes on over a tree that one of its hooks has just destroyed: it must
    // stop there, and the tree must still be in memory while it does (the sanitizer build checks).
    Scene scene;
    // The scene is running before the copy is made, so Instantiate calls the hooks itself.
    scene.Start();
    auto tmpl = Scene::CreateTemplate("Cup");
    auto& first = Scene::CreateChild(*tmpl, "First");
    // Instantiate puts the copy last among the roots before its hooks run.
    first.AddComponent<HookAction>().onAwake = [&] { scene.DestroyImmediate(*scene.Roots().back()); };
    // Added after the action, so on the same object the destroying Awake runs first and this probe
    // must not wake either.
    AddProbe(first, "first");
    AddProbe(Scene::CreateChild(*tmpl, "Second"), "second");
    journal.clear();
    // Instantiate returns a reference to an object that is already destroyed but still in memory;
    // a handle made from it reads empty from the start.
    Handle<GameObject> made(&scene.Instantiate(*tmpl, nullptr));
    EXPECT_FALSE(made);
    EXPECT_TRUE(scene.Roots().empty());
    scene.Step(0.016f);
    // The frame in between shows that no Start or Update was left waiting for the destroyed copy.
    EXPECT_TRUE(journal.empty()) << "no hook after the destroying one wakes: " << journal.size();
}
