#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using engine::Log;
using engine::LogLevel;

namespace {

// "[S.mmm] " at the start of a line: the seconds since the program started; the rest of it in rest.
bool TimeLed(const std::string& line, double& seconds, std::string& rest) {
    if (line.size() < 3 || line[0] != '[') return false;
    const size_t close = line.find("] ");
    const size_t dot = line.find('.');
    if (close == std::string::npos || dot == std::string::npos || dot > close || close - dot != 4 || dot == 1) return false;
    for (size_t i = 1; i < close; ++i) {
        if (i != dot && !std::isdigit(static_cast<unsigned char>(line[i]))) return false;
    }
    seconds = std::stod(line.substr(1, close - 1));
    rest = line.substr(close + 2);
    return true;
}

TEST(LogTest, StderrLinesCarryTheTimeAndTheLevel) {
    auto previous = Log::SetSink(nullptr);   // the stderr sink
    ::testing::internal::CaptureStderr();
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    const std::string out = ::testing::internal::GetCapturedStderr();
    Log::SetSink(previous);

    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::vector<std::string> expected = {"[info] one", "[warning] two", "[error] three"};
    ASSERT_EQ(lines.size(), expected.size()) << out;
    double last = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        double seconds = -1;
        std::string rest;
        ASSERT_TRUE(TimeLed(lines[i], seconds, rest)) << lines[i];
        EXPECT_EQ(rest, expected[i]);
        // Since the program started: this test runs long after that, and the clock never runs back.
        EXPECT_GE(seconds, last) << lines[i];
        EXPECT_LT(seconds, 24 * 3600.0) << lines[i];
        last = seconds;
    }
    EXPECT_EQ(out.back(), '\n');
}

TEST(LogTest, CapturingSinkKeepsLevelAndWholeLine) {
    auto sink = std::make_shared<engine::CapturingLogSink>();
    auto previous = Log::SetSink(sink);
    Log::Warning("Money is low");
    Log::Write(LogLevel::Error, "Save failed");
    Log::SetSink(previous);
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
    EXPECT_EQ(Log::SetSink(original), second);
}

}  // namespace
