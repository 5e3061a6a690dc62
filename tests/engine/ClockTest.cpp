/*
 * Checks the conversions between local calendar ticks and UTC seconds, the parser for date texts,
 * and the clock that the rest of the engine reads. Ticks count from the start of year 1 in local
 * time, while Unix seconds count from 1970 in UTC, so each conversion shifts the epoch and applies
 * the offset. Most tests use a manual clock with a fixed offset. The tests that touch the
 * process's time zone or its installed clock put the old one back.
 */
#include "engine/services/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

using engine::Clock;
using engine::ManualClock;

namespace {

// From 1970 to 2026 there are 56 years with 14 leap days: 20454 days of 86400 s, plus 43200 s up
// to noon.
constexpr int64_t Noon2026 = 1767268800;   // 2026-01-01T12:00:00 UTC
constexpr int64_t Tps = Clock::TicksPerSecond;

TEST(ClockTest, ConstantsMatchTheCalendar) {
    int64_t ticks = -1;
    ASSERT_TRUE(engine::ParseLocalDateTime("1970-01-01T00:00:00", ticks));
    EXPECT_EQ(ticks, Clock::UnixEpochTicks);
    ASSERT_TRUE(engine::ParseLocalDateTime("0001-01-01T00:00:00", ticks));
    EXPECT_EQ(ticks, 0);
    ASSERT_TRUE(engine::ParseLocalDateTime("9999-12-31T23:59:59", ticks));
    // MaxTicks is the last tick of year 9999. The text can only name whole seconds, so the latest
    // one it can give lies Tps - 1 ticks earlier.
    EXPECT_EQ(ticks, Clock::MaxTicks - (Tps - 1));
}

TEST(ClockTest, ConversionsAtUtc) {
    ManualClock clock(Clock::UnixEpochTicks, 0);
    EXPECT_EQ(clock.NowUnixSeconds(), 0);
    clock.SetLocalTicks(Clock::UnixEpochTicks + Noon2026 * Tps);
    EXPECT_EQ(clock.NowUnixSeconds(), Noon2026);
    EXPECT_EQ(clock.UnixSecondsToLocalTicks(Noon2026), Clock::UnixEpochTicks + Noon2026 * Tps);
}

// Local time is UTC plus the offset, so going to Unix seconds subtracts it: noon at UTC-5 is 17:00
// UTC. Converting back must return the same ticks.
TEST(ClockTest, ConversionsApplyTheUtcOffset) {
    int64_t localNoon = 0;
    ASSERT_TRUE(engine::ParseLocalDateTime("2026-01-01T12:00:00", localNoon));
    ManualClock east(localNoon, 3 * 3600);   // local noon at UTC+3 is 09:00 UTC
    EXPECT_EQ(east.NowUnixSeconds(), Noon2026 - 3 * 3600);
    EXPECT_EQ(east.UnixSecondsToLocalTicks(Noon2026 - 3 * 3600), localNoon);
    ManualClock west(localNoon, -5 * 3600);
    EXPECT_EQ(west.NowUnixSeconds(), Noon2026 + 5 * 3600);
    EXPECT_EQ(west.UnixSecondsToLocalTicks(west.NowUnixSeconds()), localNoon);
}

TEST(ClockTest, PartialSecondsRoundDown) {
    ManualClock clock(0, 0);
    EXPECT_EQ(clock.LocalTicksToUnixSeconds(Clock::UnixEpochTicks + Tps - 1), 0);
    // One tick before the epoch belongs to second -1. Plain integer division would cut toward zero
    // and give 0.
    EXPECT_EQ(clock.LocalTicksToUnixSeconds(Clock::UnixEpochTicks - 1), -1);
    EXPECT_EQ(clock.LocalTicksToUnixSeconds(Clock::UnixEpochTicks - Tps), -1);
    EXPECT_EQ(clock.LocalTicksToUnixSeconds(Clock::UnixEpochTicks - Tps - 1), -2);
}

TEST(ClockTest, ManualClockAdvancesByExactTicks) {
    ManualClock clock(Clock::UnixEpochTicks, 0);
    clock.AdvanceSeconds(1.5);
    EXPECT_EQ(clock.NowLocalTicks(), Clock::UnixEpochTicks + 15'000'000);
    clock.AdvanceSeconds(1.0 / 60.0);   // 166666.67 ticks, to the nearest
    EXPECT_EQ(clock.NowLocalTicks(), Clock::UnixEpochTicks + 15'000'000 + 166'667);
    // Going back by the same 1.5 s leaves just the rounded frame, so no error has built up.
    clock.AdvanceSeconds(-1.5);
    EXPECT_EQ(clock.NowLocalTicks(), Clock::UnixEpochTicks + 166'667);
}

TEST(ClockTest, ManualClockStopsAtTheEndsOfTheCalendar) {
    int64_t start = 0;
    ASSERT_TRUE(engine::ParseLocalDateTime("2026-01-01T12:00:00", start));
    struct Case {
        double seconds;
        int64_t ticks;
    };
    // With 10 million ticks a second, the first case adds 9.0e18 ticks, which still fits in 64
    // bits. Added to the 6.4e17 of the start it no longer does, so the limit has to be applied
    // before the sum can overflow. NaN leaves the clock where it was.
    const Case cases[] = {
        {900'000'000'000.0, Clock::MaxTicks},   // 28,000 years on
        {1e300, Clock::MaxTicks},
        {std::numeric_limits<double>::infinity(), Clock::MaxTicks},
        {-900'000'000'000.0, 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        ManualClock clock(start, 0);
        clock.AdvanceSeconds(c.seconds);
        EXPECT_EQ(clock.NowLocalTicks(), c.ticks);
    }
    // One second before the end: half a second still fits, the next full one stops at the limit,
    // and going back from there works normally.
    ManualClock last(Clock::MaxTicks - Tps, 0);
    last.AdvanceSeconds(0.5);
    EXPECT_EQ(last.NowLocalTicks(), Clock::MaxTicks - Tps / 2) << "within the calendar it still moves";
    last.AdvanceSeconds(1.0);
    EXPECT_EQ(last.NowLocalTicks(), Clock::MaxTicks);
    last.AdvanceSeconds(-1.0);
    EXPECT_EQ(last.NowLocalTicks(), Clock::MaxTicks - Tps);
}

// Runs the body under a fixed TZ and restores the old one.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // Copied into a string because setenv may invalidate the pointer that getenv returned. An
        // empty optional means that the variable was not set, which differs from being set to
        // nothing.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // Makes the C library take over the changed variable; setting it alone is not enough for
        // all of its time functions.
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

// Whole seconds of the clock SystemClock reads. std::time() may read a coarser clock that lags it
// by some milliseconds, so across a second boundary it would still show the second before.
int64_t RealtimeSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

TEST(ClockTest, SystemClockUsesTheMachineTimeZone) {
    ScopedTimeZone tz("CREMA-2");   // POSIX: two hours east of UTC, no daylight saving
    engine::SystemClock clock;
    EXPECT_EQ(clock.UtcOffsetSeconds(), 2 * 3600);
    // The clock is read between two readings of the real time, since a second may pass during the
    // test and an exact comparison would then fail.
    const int64_t before = RealtimeSeconds();
    const int64_t local = clock.NowLocalTicks();
    const int64_t unixNow = clock.NowUnixSeconds();
    const int64_t after = RealtimeSeconds();
    EXPECT_GE(unixNow, before);
    EXPECT_LE(unixNow, after);
    // Local ticks brought to whole seconds since 1970 local time, which run 7200 ahead of UTC.
    const int64_t localSeconds = (local - Clock::UnixEpochTicks) / Tps;
    EXPECT_GE(localSeconds, before + 7200);
    EXPECT_LE(localSeconds, after + 7200);
}

TEST(ClockTest, InstallReplacesTheCurrentClock) {
    auto manual = std::make_shared<ManualClock>(Clock::UnixEpochTicks + 42 * Tps, 0);
    auto previous = Clock::Install(manual);
    EXPECT_EQ(Clock::Current().NowUnixSeconds(), 42);
    // Installing null brings the system clock back, so Current can still be called.
    Clock::Install(nullptr);
    EXPECT_NE(dynamic_cast<engine::SystemClock*>(&Clock::Current()), nullptr);
    // The installed clock is shared by the whole process, and later tests expect the one they had.
    Clock::Install(previous);
}

struct ParseCase {
    const char* text;
    bool ok;
};

class ParseLocalDateTimeTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLocalDateTimeTest, AcceptsOnlyRealDates) {
    // An arbitrary start value that shows whether a refused text wrote to the output.
    int64_t ticks = 12345;
    EXPECT_EQ(engine::ParseLocalDateTime(GetParam().text, ticks), GetParam().ok) << GetParam().text;
    if (!GetParam().ok) {
        EXPECT_EQ(ticks, 12345) << "left untouched";
    }
}

// The century years show the full leap rule: 2000 divides by 400 and has a February 29, 1900 does
// not. Two of the malformed texts, the one with a one-digit month and the one with a plus sign,
// have the same 19 characters as a valid one, so checking the length alone would let them through.
INSTANTIATE_TEST_SUITE_P(Cases, ParseLocalDateTimeTest,
                         ::testing::Values(ParseCase{"2026-01-01T12:00:00", true},
                                           ParseCase{"2024-02-29T23:59:59", true},
                                           ParseCase{"2000-02-29T00:00:00", true},
                                           ParseCase{"1900-02-29T00:00:00", false},
                                           ParseCase{"2023-02-29T00:00:00", false},
                                           ParseCase{"2026-04-31T00:00:00", false},
                                           ParseCase{"2026-13-01T00:00:00", false},
                                           ParseCase{"2026-00-01T00:00:00", false},
                                           ParseCase{"0000-01-01T00:00:00", false},
                                           ParseCase{"2026-01-01T24:00:00", false},
                                           ParseCase{"2026-01-01T12:60:00", false},
                                           ParseCase{"2026-01-01T12:00:60", false},
                                           ParseCase{"2026-01-01 12:00:00", false},
                                           ParseCase{"2026-01-01T12:00", false},
                                           ParseCase{"2026-01-01T12:00:00Z", false},
                                           ParseCase{"2026-1-01T12:00:000", false},
                                           ParseCase{"+026-01-01T12:00:00", false},
                                           ParseCase{"", false}));

TEST(ParseLocalDateTime, KnownDateGivesItsTicks) {
    int64_t ticks = 0;
    ASSERT_TRUE(engine::ParseLocalDateTime("2026-01-01T12:00:00", ticks));
    EXPECT_EQ(ticks, Clock::UnixEpochTicks + Noon2026 * Tps);
    ASSERT_TRUE(engine::ParseLocalDateTime("2024-03-01T00:00:01", ticks));
    // January and February 2024 have 31 + 29 = 60 days, so this value is right only if the leap
    // day is counted; the last 1 is the second in the text.
    EXPECT_EQ(ticks, Clock::UnixEpochTicks + 1709251201LL * Tps);
    // A null text is refused like a malformed one.
    EXPECT_FALSE(engine::ParseLocalDateTime(nullptr, ticks));
}

}  // namespace
