/*
 * Checks the text written to stderr, what a capturing sink keeps, and how sinks are swapped. The
 * sink is shared by the whole process, so each test keeps what SetSink returned and installs it
 * again before it ends.
 */
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Log;
using engine::LogLevel;

namespace {

TEST(LogTest, StderrLinesCarryTheLevelPrefix) {
    auto previous = Log::SetSink(nullptr);   // the stderr sink
    ::testing::internal::CaptureStderr();
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    const std::string out = ::testing::internal::GetCapturedStderr();
    // Restored before the check, so a failure cannot leave the stderr sink in place.
    Log::SetSink(previous);
    EXPECT_EQ(out, "[info] one\n[warning] two\n[error] three\n");
}

TEST(LogTest, CapturingSinkKeepsLevelAndWholeLine) {
    auto sink = std::make_shared<engine::CapturingLogSink>();
    auto previous = Log::SetSink(sink);
    Log::Warning("Money is low");
    Log::Write(LogLevel::Error, "Save failed");
    Log::SetSink(previous);
    // Goes to the restored sink, so the captured count stays at two.
    Log::Info("not captured");

    ASSERT_EQ(sink->Entries().size(), 2u);
    EXPECT_EQ(sink->Entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(sink->Entries()[1].level, LogLevel::Error);
    EXPECT_TRUE(sink->Contains("Money is low"));
    EXPECT_FALSE(sink->Contains("Money is"));   // whole lines only
    EXPECT_FALSE(sink->Contains("not captured"));
    sink->Clear();
    EXPECT_TRUE(sink->Entries().empty());
}

TEST(LogTest, SetSinkReturnsThePreviousSink) {
    auto first = std::make_shared<engine::CapturingLogSink>();
    auto second = std::make_shared<engine::CapturingLogSink>();
    auto original = Log::SetSink(first);
    EXPECT_EQ(Log::SetSink(second), first);
    // Checks the swap and restores the original sink in one call.
    EXPECT_EQ(Log::SetSink(original), second);
}

}  // namespace
