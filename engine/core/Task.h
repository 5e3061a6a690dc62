#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class TaskScheduler;

// Bookkeeping of one task, kept in the scheduler's pool and reused after the task ends; handles
// carry the generation they were made for.
struct TaskSlot {
    std::coroutine_handle<> coroutine;
    TaskScheduler* scheduler = nullptr;
    uint32_t generation = 0;
    bool live = false;            // the coroutine frame exists
    bool stopRequested = false;   // stopped while its step was running: destroyed at its next wait
    bool running = false;         // a step is executing right now
    // The component that started the task, or null: only fetched ahead of the task's step, since
    // most steps read their component's fields first. Never followed.
    const void* owner = nullptr;
};

// A handle to a task: tells whether it still runs and can stop it.
class TaskHandle {
public:
    TaskHandle() = default;
    TaskHandle(TaskSlot* slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Stop();
    bool operator==(const TaskHandle&) const = default;
    // Names the component that started the task, for the scheduler to fetch ahead of its steps.
    void SetOwner(const void* owner) const {
        if (IsRunning()) slot_->owner = owner;
    }

private:
    friend class TaskScheduler;
    TaskSlot* slot_ = nullptr;
    uint32_t generation_ = 0;
};

// The return type of task coroutines. Tasks start eagerly: the first step runs inside the call.
// Write tasks as member functions of their component (not capturing lambdas: the captures would not
// outlive the call) and pass the result to Component::StartCoroutine. A task started while no
// scene runs is logged as an error and never runs.
class [[nodiscard]] Task {
public:
    struct promise_type {
        TaskSlot* slot = nullptr;   // null when no scheduler took the task
        uint32_t generation = 0;
        Task get_return_object();
        struct StartAwaiter {
            TaskSlot* slot;
            bool await_ready() const noexcept;
            void await_suspend(std::coroutine_handle<> h) const noexcept;
            void await_resume() const noexcept {}
        };
        StartAwaiter initial_suspend() noexcept { return {slot}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Task() = default;
    TaskHandle Handle() const { return handle_; }
    bool IsRunning() const { return handle_.IsRunning(); }

    // co_await on another task waits until it has ended.
    bool await_ready() const { return !handle_.IsRunning(); }
    void await_suspend(std::coroutine_handle<promise_type> h) const;
    void await_resume() const {}

private:
    explicit Task(TaskHandle h) : handle_(h) {}
    TaskHandle handle_;
};

// Awaitables.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    // Inline (defined in TaskScheduler.h): most tasks wait a frame at a time.
    inline void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Waits the given seconds of game time (scaled; paused while the time scale is 0).
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Waits until the condition holds, tested now and then once per frame. The callable lives in the
// coroutine frame, so waiting allocates nothing.
template <class F>
struct WaitUntilAwaiter {
    F condition;
    bool expected;   // resume when condition() == expected
    bool await_ready() { return static_cast<bool>(condition()) == expected; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h);
    void await_resume() const noexcept {}
    static bool Test(void* self) {
        auto* me = static_cast<WaitUntilAwaiter*>(self);
        return static_cast<bool>(me->condition()) == me->expected;
    }
};

template <class F>
WaitUntilAwaiter<F> WaitUntil(F condition) { return {std::move(condition), true}; }
template <class F>
WaitUntilAwaiter<F> WaitWhile(F condition) { return {std::move(condition), false}; }

// Registers a condition wait with the scheduler that runs the current task.
void SuspendOnCondition(std::coroutine_handle<Task::promise_type> h, bool (*test)(void*), void* self);

template <class F>
void WaitUntilAwaiter<F>::await_suspend(std::coroutine_handle<Task::promise_type> h) {
    SuspendOnCondition(h, &WaitUntilAwaiter::Test, this);
}

}  // namespace engine

// The inline awaitable members that need the complete TaskScheduler.
#include "engine/core/TaskScheduler.h"
