#include "engine/core/TaskScheduler.h"

#include <string>

#include "engine/core/Prefetch.h"
#include "engine/services/Log.h"
#include "engine/services/ServiceSlot.h"

namespace engine {

TaskScheduler::TaskScheduler() = default;

TaskScheduler::~TaskScheduler() {
    StopAll();
    ServiceSlot<TaskScheduler>::Release(this);
}

TaskScheduler* TaskScheduler::Current() { return ServiceSlot<TaskScheduler>::Get(); }

TaskSlot* TaskScheduler::Acquire() {
    TaskSlot* slot;
    if (free_.empty()) {
        slot = &pool_.emplace_back();
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    slot->scheduler = this;
    slot->live = true;
    slot->stopRequested = false;
    slot->running = true;   // the first step runs inside the call that creates the task
    slot->owner = nullptr;
    ++liveCount_;
    return slot;
}

void TaskScheduler::Destroy(TaskSlot* slot) {
    auto h = slot->coroutine;
    slot->coroutine = {};
    slot->live = false;
    slot->running = false;
    ++slot->generation;
    --liveCount_;
    free_.push_back(slot);
    if (h) h.destroy();
}

void TaskScheduler::Finish(TaskSlot* slot) { Destroy(slot); }

void TaskScheduler::Stop(TaskSlot* slot) {
    if (!slot->live) return;
    if (slot->running) {
        // Its step is on the stack: it is destroyed at its next wait instead.
        slot->stopRequested = true;
        return;
    }
    Destroy(slot);
}

void TaskScheduler::WaitUntilTime(TaskSlot* slot, double gameTime) {
    slot->running = false;
    if (slot->stopRequested) return WaitNextFrame(slot);
    waits_.push_back({slot, slot->generation, gameTime, nullptr, nullptr});
}

void TaskScheduler::WaitCondition(TaskSlot* slot, bool (*test)(void*), void* self) {
    slot->running = false;
    if (slot->stopRequested) return WaitNextFrame(slot);
    waits_.push_back({slot, slot->generation, 0, test, self});
}

inline void TaskScheduler::Resume(TaskSlot* slot, uint32_t generation) {
    if (slot->stopRequested) {
        Destroy(slot);
        return;
    }
    slot->running = true;
    slot->coroutine.resume();
    // The task may have ended (slot freed, generation moved on) during the step.
    if (slot->generation == generation) slot->running = false;
}

void TaskScheduler::RunNextFramePhase() {
    nextFrameWork_.swap(nextFrame_);
    // A step reads its slot, then its coroutine frame and its component: all are fetched a few tasks
    // ahead.
    constexpr size_t slotAhead = 8, frameAhead = 4;
    const size_t n = nextFrameWork_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + slotAhead < n) Prefetch(nextFrameWork_[i + slotAhead].slot);
        if (i + frameAhead < n) {
            const TaskSlot* ahead = nextFrameWork_[i + frameAhead].slot;
            Prefetch(ahead->coroutine.address());
            // A component's own fields run past its first line (a pulse's flag and bounds do).
            if (const char* owner = static_cast<const char*>(ahead->owner)) {
                Prefetch(owner);
                Prefetch(owner + 64);
            }
        }
        const FrameWait w = nextFrameWork_[i];
        if (!Stale(w.slot, w.generation)) Resume(w.slot, w.generation);
    }
    nextFrameWork_.clear();
}

void TaskScheduler::RunWaitsPhase() {
    waitsWork_.swap(waits_);
    for (const Wait& w : waitsWork_) {
        if (Stale(w.slot, w.generation)) continue;
        bool ready;
        if (w.slot->stopRequested) {
            ready = true;
        } else if (w.test) {
            try {
                ready = w.test(w.self);
            } catch (const std::exception& e) {
                Log::Error(std::string("Error in a task's wait condition: ") + e.what());
                Destroy(w.slot);
                continue;
            }
        } else {
            ready = gameTime_ >= w.until;
        }
        if (ready) {
            Resume(w.slot, w.generation);
        } else {
            waitsKept_.push_back(w);
        }
    }
    waitsWork_.clear();
    // Keep waiting ones ahead of those that began waiting during this phase.
    waitsKept_.insert(waitsKept_.end(), waits_.begin(), waits_.end());
    waits_.swap(waitsKept_);
    waitsKept_.clear();
}

void TaskScheduler::StopAll() {
    for (TaskSlot& slot : pool_) {
        if (slot.live) {
            slot.running = false;
            Destroy(&slot);
        }
    }
    nextFrame_.clear();
    waits_.clear();
}

// ---- Task and awaitables -------------------------------------------------------------------

Task Task::promise_type::get_return_object() {
    TaskScheduler* s = TaskScheduler::Current();
    if (!s) {
        // Nothing would ever step it: it would hang at its first wait. It does not start at all.
        Log::Error("A task was started outside a running scene; it does not run");
        return Task();
    }
    slot = s->Acquire();
    slot->coroutine = std::coroutine_handle<promise_type>::from_promise(*this);
    generation = slot->generation;
    return Task(TaskHandle(slot, generation));
}

bool Task::promise_type::StartAwaiter::await_ready() const noexcept { return slot != nullptr; }

void Task::promise_type::StartAwaiter::await_suspend(std::coroutine_handle<> h) const noexcept {
    // No scheduler took the task: its frame goes before any step ran.
    h.destroy();
}

void Task::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    TaskSlot* slot = h.promise().slot;
    slot->scheduler->Finish(slot);   // destroys this frame; nothing of it is touched afterwards
}

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled error in a task: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled error in a task");
    }
}

namespace {
bool TaskEnded(void* self) { return !static_cast<TaskHandle*>(self)->IsRunning(); }
}

void Task::await_suspend(std::coroutine_handle<promise_type> h) const {
    TaskSlot* slot = h.promise().slot;
    slot->scheduler->WaitCondition(slot, &TaskEnded, const_cast<TaskHandle*>(&handle_));
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    TaskSlot* slot = h.promise().slot;
    slot->scheduler->WaitUntilTime(slot, slot->scheduler->GameTime() + seconds);
}

void SuspendOnCondition(std::coroutine_handle<Task::promise_type> h, bool (*test)(void*), void* self) {
    TaskSlot* slot = h.promise().slot;
    slot->scheduler->WaitCondition(slot, test, self);
}

bool TaskHandle::IsRunning() const {
    return slot_ && slot_->generation == generation_ && slot_->live && !slot_->stopRequested;
}

void TaskHandle::Stop() {
    if (slot_ && slot_->generation == generation_ && slot_->live) slot_->scheduler->Stop(slot_);
}

}  // namespace engine
