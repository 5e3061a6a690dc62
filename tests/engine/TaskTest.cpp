/*
 * Runs coroutine tasks on a component of a live scene and steps that scene by hand to see when
 * each task resumes and ends. A task runs up to its first wait inside StartCoroutine; after that
 * the scene's steps move it on. Worker's tasks leave marks in steps or counter, while the returned
 * handle and the scheduler's live count tell whether a task is over. The last test does without a
 * scene and expects the start to be refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneServices.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"

using namespace engine;

namespace {

class Worker : public ComponentOf<Worker> {
public:
    std::vector<std::string> steps;
    bool flag = false;
    int counter = 0;

    Task Frames(int n) {
        steps.push_back("first");
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            steps.push_back("frame" + std::to_string(i + 1));
        }
    }
    Task Seconds(double s) {
        co_await WaitForSeconds(s);
        steps.push_back("woke");
    }
    Task Until() {
        co_await WaitUntil([this] { return flag; });
        steps.push_back("until");
    }
    Task While() {
        co_await WaitWhile([this] { return flag; });
        steps.push_back("while");
    }
    Task Throws() {
        // Waits first, so the error comes out of a scene step and not out of StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Task Forever() {
        for (;;) {
            ++counter;
            co_await NextFrame{};
        }
    }
    Task Parent() {
        co_await Frames(2);
        steps.push_back("parent done");
    }
    // Handle of the running StopsItself task. It is assigned only after StartCoroutine returns, so
    // the task has to wait one frame before using it.
    TaskHandle self;
    Task StopsItself() {
        co_await NextFrame{};
        self.Stop();
        steps.push_back("after stop");   // the current step still finishes
        co_await NextFrame{};
        steps.push_back("never");
    }
};

class TaskTest : public ::testing::Test {
protected:
    enginetest::SceneServices services;
    std::shared_ptr<CapturingLogSink>& log = services.log;
    // Bound to what the services hold at construction, hence services is declared first. Calling
    // NewScene in a test would leave scene, object and w dangling.
    Scene& scene = *services.scene;
    GameObject* object = nullptr;
    Worker* w = nullptr;
    void SetUp() override {
        object = &scene.CreateObject("Worker");
        w = &object->AddComponent<Worker>();
        scene.Start();
    }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) scene.Step(dt);
    }
};

TEST_F(TaskTest, FirstStepRunsInsideTheStartCall) {
    TaskHandle h = w->StartCoroutine(w->Frames(2));
    EXPECT_EQ(w->steps, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    EXPECT_EQ(w->steps.back(), "frame1");
    // The loop ends in the same step as frame2, so no further frame is needed before the handle
    // reports the end.
    Frames(1);
    EXPECT_EQ(w->steps.back(), "frame2");
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(TaskTest, TaskThatEndsInFirstStepIsNotRunning) {
    TaskHandle h = w->StartCoroutine(w->Frames(0));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(scene.tasks().LiveTaskCount(), 0u);
}

TEST_F(TaskTest, WaitForSecondsCountsGameTimeOnly) {
    w->StartCoroutine(w->Seconds(0.5));
    Frames(24);   // 0.48 s
    EXPECT_TRUE(w->steps.empty());
    scene.time().timeScale = 0;
    Frames(100);
    EXPECT_TRUE(w->steps.empty());
    scene.time().timeScale = 1;
    // The 24 frames before the freeze and this one make 25, nominally 0.50 s; the task is expected
    // to wake on the 26th.
    Frames(1);
    EXPECT_TRUE(w->steps.empty());
    Frames(1);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"woke"}));
}

TEST_F(TaskTest, ConditionsAreTestedAtOnceThenEveryFrame) {
    w->flag = true;
    w->StartCoroutine(w->Until());
    EXPECT_EQ(w->steps, (std::vector<std::string>{"until"})) << "a condition already met does not wait";

    w->steps.clear();
    w->StartCoroutine(w->While());
    Frames(3);
    EXPECT_TRUE(w->steps.empty());
    w->flag = false;
    Frames(1);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"while"}));
}

TEST_F(TaskTest, AwaitingAnotherTaskWaitsForItsEnd) {
    w->StartCoroutine(w->Parent());
    Frames(1);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"first", "frame1"}));
    // The inner task's end and the parent's continuation fall in the same step, with no frame lost
    // between.
    Frames(1);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"first", "frame1", "frame2", "parent done"}));
}

TEST_F(TaskTest, ErrorEndsOnlyThatTask) {
    TaskHandle bad = w->StartCoroutine(w->Throws());
    TaskHandle good = w->StartCoroutine(w->Forever());
    Frames(3);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    // One count inside StartCoroutine and one in each of three frames.
    EXPECT_EQ(w->counter, 4);
    EXPECT_TRUE(log->Contains("Unhandled error in a task: boom"));
}

TEST_F(TaskTest, StopEndsTaskAndHandleTellsIt) {
    TaskHandle h = w->StartCoroutine(w->Forever());
    Frames(2);
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    Frames(3);
    // One count at the start and two from the frames before Stop; the three later frames add none.
    EXPECT_EQ(w->counter, 3);
    EXPECT_EQ(scene.tasks().LiveTaskCount(), 0u);
}

TEST_F(TaskTest, TaskStoppingItselfFinishesItsStepOnly) {
    w->self = w->StartCoroutine(w->StopsItself());
    Frames(3);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"after stop"}));
    EXPECT_FALSE(w->self.IsRunning());
    EXPECT_EQ(scene.tasks().LiveTaskCount(), 0u);
}

TEST_F(TaskTest, TasksDieWithDeactivationAndDestruction) {
    TaskHandle h = w->StartCoroutine(w->Forever());
    object->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    object->SetActive(true);
    TaskHandle h2 = w->StartCoroutine(w->Forever());
    // Deactivation ended the first task at once; for destruction the end is checked one frame
    // later.
    scene.Destroy(*object);
    Frames(1);
    EXPECT_FALSE(h2.IsRunning());
    EXPECT_EQ(scene.tasks().LiveTaskCount(), 0u);
}

TEST_F(TaskTest, SlotsAreReusedSoOldHandlesStayEnded) {
    TaskHandle first = w->StartCoroutine(w->Frames(1));
    Frames(1);
    EXPECT_FALSE(first.IsRunning());
    TaskHandle second = w->StartCoroutine(w->Forever());
    EXPECT_TRUE(second.IsRunning());
    EXPECT_FALSE(first.IsRunning()) << "a reused slot must not revive an old handle";
    // Stopping through the stale handle must not reach the newer task.
    first.Stop();
    EXPECT_TRUE(second.IsRunning());
}

}  // namespace

// Nothing would ever step a task begun while no scene runs: it is refused with an error line
// instead of running its first step and hanging at its first wait.
TEST(TaskOutsideASceneTest, IsLoggedAndNeverRuns) {
    enginetest::SceneServices services;
    services.scene.reset();
    Worker loose;
    TaskHandle h = loose.StartCoroutine(loose.Frames(2));
    EXPECT_FALSE(h.IsRunning());
    // Proves more than the handle does: Frames records "first" before its first wait, so its body
    // was never entered.
    EXPECT_TRUE(loose.steps.empty());
    EXPECT_TRUE(services.Logged(LogLevel::Error, "outside a running scene"));
}
