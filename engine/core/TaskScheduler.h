#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

// Runs the tasks of one scene. Waiting tasks sit in two lists: those that wait for the next frame,
// and those that wait for a time or a condition. The lists and the slot pool keep their capacity,
// so a steady state allocates nothing per resumption.
class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The scheduler that new tasks join (the running scene's), or null outside any scene.
    static TaskScheduler* Current();

    // Frame phases.
    void RunNextFramePhase();
    void RunWaitsPhase();
    void SetGameTime(double t) { gameTime_ = t; }
    double GameTime() const { return gameTime_; }

    // Stops and destroys every task.
    void StopAll();
    size_t LiveTaskCount() const { return liveCount_; }

    // Used by tasks and awaitables.
    TaskSlot* Acquire();
    void Finish(TaskSlot* slot);
    void Stop(TaskSlot* slot);
    void WaitNextFrame(TaskSlot* slot) {
        slot->running = false;
        nextFrame_.push_back({slot, slot->generation});
    }
    void WaitUntilTime(TaskSlot* slot, double gameTime);
    void WaitCondition(TaskSlot* slot, bool (*test)(void*), void* self);

private:
    // A task waiting for the next frame: the bulk of each frame's resumptions, kept small.
    struct FrameWait {
        TaskSlot* slot;
        uint32_t generation;
    };
    struct Wait {
        TaskSlot* slot;
        uint32_t generation;
        double until;               // timed wait when test is null
        bool (*test)(void*);
        void* self;
    };
    void Resume(TaskSlot* slot, uint32_t generation);
    static bool Stale(const TaskSlot* slot, uint32_t generation) {
        return slot->generation != generation || !slot->live;
    }
    void Destroy(TaskSlot* slot);

    // Slots side by side in blocks (a deque never moves them): the frame's resumptions read
    // neighbouring slots instead of one heap block each.
    std::deque<TaskSlot> pool_;
    std::vector<TaskSlot*> free_;
    std::vector<FrameWait> nextFrame_, nextFrameWork_;
    std::vector<Wait> waits_, waitsWork_, waitsKept_;
    double gameTime_ = 0;
    size_t liveCount_ = 0;
};

inline void NextFrame::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    TaskSlot* slot = h.promise().slot;
    slot->scheduler->WaitNextFrame(slot);
}

}  // namespace engine
