/*
 * Checks when a signal calls its handlers, when it stops, and what happens if one throws. The
 * fixture gives a test its own Probe signal, a log that captures failures and a list the handlers
 * write to, so one comparison checks who ran, with what value and in what order. Connect returns a
 * connection whose end also ends the handler, while Subscribe leaves the handler with the signal
 * until it is unsubscribed or cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/services/Log.h"

namespace {

using Calls = std::vector<std::string>;

// The callable side of the signal: what services raise and closures connect to. The object pairs
// are pinned by the events tests of the game's hub.
class SignalTest : public ::testing::Test {
protected:
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
    // Built from log, so it must stay declared after it; members are also destroyed in reverse
    // order, which ends this scope first.
    engine::Log::ScopedSink logScope{log};
    engine::Signal<int> signal{"Probe"};
    Calls calls;
};

TEST_F(SignalTest, ARaiseCallsWhatWasConnectedWhenItBeganInOrder) {
    // Held outside handler b because a connection ends with its ScopedConnection. Once filled, it
    // also keeps b from connecting another on the second raise.
    std::optional<engine::ScopedConnection> late;
    auto a = signal.Connect([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = signal.Connect([&](int v) {
        calls.push_back("b" + std::to_string(v));
        if (!late) late = signal.Connect([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    signal.Raise(1);
    EXPECT_EQ(calls, (Calls{"a1", "b1"})) << "one connected during a raise waits for the next";
    EXPECT_EQ(signal.Count(), 3u);
    calls.clear();
    signal.Raise(2);
    EXPECT_EQ(calls, (Calls{"a2", "b2", "late2"}));
}

TEST_F(SignalTest, AnEndedConnectionIsNeverCalledAgainEvenByTheRaiseUnderWay) {
    std::optional<engine::ScopedConnection> second;
    auto first = signal.Connect([&](int) {
        calls.push_back("first");
        second.reset();   // its owner goes, and what it captured with it
    });
    second = signal.Connect([&](int) { calls.push_back("second"); });
    // Both handlers are connected when this raise begins, but the first ends the second before its
    // turn, so being present at the start is not enough to be called.
    signal.Raise(0);
    EXPECT_EQ(calls, (Calls{"first"}));
    EXPECT_EQ(signal.Count(), 1u);
    first.Disconnect();
    EXPECT_FALSE(first.Connected());
    EXPECT_EQ(signal.Count(), 0u);
    first.Disconnect();   // twice is nothing
}

TEST_F(SignalTest, AFailingHandlerIsLoggedUnderTheSignalsNameAndTheOthersStillRun) {
    auto a = signal.Connect([&](int) { throw std::runtime_error("boom"); });
    auto b = signal.Connect([&](int) { calls.push_back("b"); });
    signal.Raise(0);
    EXPECT_EQ(calls, (Calls{"b"}));
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_EQ(log->Entries()[0].line, "Probe handler failed: boom");
}

TEST_F(SignalTest, AConnectionMovesAndOutlivesItsSignal) {
    // Declared outside the block so that it outlives the signal it is connected to.
    engine::ScopedConnection kept;
    {
        engine::Signal<> gone("Gone");
        engine::ScopedConnection made = gone.Connect([&] { calls.push_back("gone"); });
        kept = std::move(made);
        EXPECT_FALSE(made.Connected());
        made.Disconnect();   // a moved-from connection ends nothing
        gone.Raise();
        EXPECT_TRUE(kept.Connected());
    }
    EXPECT_FALSE(kept.Connected());
    kept.Disconnect();   // the signal is gone: nothing to reach, no crash
    EXPECT_EQ(calls, (Calls{"gone"}));
}

TEST_F(SignalTest, ACallableSubscribedForGoodAndAFreeFunctionStayWithTheSignal) {
    static int freeCalls = 0;
    freeCalls = 0;
    // A lambda without captures converts to a plain function pointer, which can be compared, so
    // Unsubscribe can find it again by value. That is also why the counter is static: there is
    // nothing to capture it with.
    void (*count)(int) = [](int) { ++freeCalls; };
    signal.Subscribe([&](int v) { calls.push_back(std::to_string(v)); });
    signal.Subscribe(count);
    signal.Raise(5);
    signal.Unsubscribe(count);
    signal.Raise(6);
    EXPECT_EQ(calls, (Calls{"5", "6"}));
    EXPECT_EQ(freeCalls, 1);
}

// A button's listeners are part of its value: a copy from a template listens as the template did.
TEST_F(SignalTest, ACloneTakesThePairsAndTheKeptCallablesButNotTheConnections) {
    struct Counter {
        Calls* calls;
        void On(int v) { calls->push_back("pair" + std::to_string(v)); }
    } counter{&calls};
    signal.Subscribe(&counter, &Counter::On);
    signal.Subscribe([&](int v) { calls.push_back("kept" + std::to_string(v)); });
    auto connection = signal.Connect([&](int v) { calls.push_back("connected" + std::to_string(v)); });

    engine::Signal<int> copy = signal.Clone();
    EXPECT_STREQ(copy.Name(), "Probe");
    // Two are the member pair and the kept callable; the connected one is left out.
    EXPECT_EQ(copy.Count(), 2u);
    copy.Raise(1);
    EXPECT_EQ(calls, (Calls{"pair1", "kept1"})) << "a connection belongs to its owner, not to the copy";

    calls.clear();
    copy.Unsubscribe(&counter, &Counter::On);
    copy.Subscribe([&](int v) { calls.push_back("copy" + std::to_string(v)); });
    // The original still calls its pair although the copy dropped its own, and the callable added
    // to the copy does not show up here.
    signal.Raise(2);
    copy.Raise(3);
    EXPECT_EQ(calls, (Calls{"pair2", "kept2", "connected2", "kept3", "copy3"})) << "each list is its own after the copy";
}

TEST_F(SignalTest, ClearingDuringARaiseLetsThatRaiseFinish) {
    signal.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        signal.Clear();
    });
    signal.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    // The first handler empties the list during this raise, yet b1 still follows a1; the second
    // raise finds nobody to call.
    signal.Raise(1);
    signal.Raise(2);
    EXPECT_EQ(calls, (Calls{"a1", "b1"}));
    EXPECT_EQ(signal.Count(), 0u);
}

}  // namespace
