/*
 * Subscribes callbacks that change their own signal while it is being raised, by unsubscribing,
 * subscribing, clearing or throwing, and checks who is still called. A journal or a counter shows
 * which callbacks ran, and the subscriber count shows that removed entries are really gone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace {

TEST(SignalTest, RaisesInOrderAndSkipsWhatWasUnsubscribedDuringTheRaise) {
    engine::Signal<int> signal;
    std::vector<std::string> calls;
    engine::Signal<int>::Id second = 0;
    signal.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        // The id is captured by reference because b is subscribed only later. In the second raise
        // it names a callback already gone, which must do no harm.
        signal.Unsubscribe(second);
    });
    second = signal.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    signal.Subscribe([&](int v) {
        calls.push_back("c" + std::to_string(v));
        signal.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });

    signal.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1"}));  // b gone, late waits for the next raise
    EXPECT_EQ(signal.Count(), 3u);

    calls.clear();
    signal.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "c2", "late2"}));
}

TEST(SignalTest, ClearDuringARaiseStopsTheRest) {
    engine::Signal<> signal;
    int calls = 0;
    signal.Subscribe([&] { ++calls; signal.Clear(); });
    signal.Subscribe([&] { ++calls; });
    signal.Raise();
    signal.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signal.Count(), 0u);
}

TEST(SignalTest, AThrowingCallbackEndsThatRaiseOnly) {
    engine::Signal<> signal;
    int later = 0;
    engine::Signal<>::Id thrower = 0;
    thrower = signal.Subscribe([&] {
        // Leaves before throwing, so the count of 1 below shows that the removal survives the
        // exception.
        signal.Unsubscribe(thrower);
        throw std::runtime_error("boom");
    });
    signal.Subscribe([&] { ++later; });
    EXPECT_THROW(signal.Raise(), std::runtime_error);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(signal.Count(), 1u);
    signal.Raise();
    EXPECT_EQ(later, 1);
    const auto id = signal.Subscribe([] {});
    signal.Unsubscribe(id);
    EXPECT_EQ(signal.Count(), 1u) << "not stuck mid-raise: unsubscribing outside a raise still compacts";
}

}  // namespace
