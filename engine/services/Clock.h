#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// Wall clock. Local time is 100-ns ticks since 0001-01-01 00:00:00 (local wall-clock date);
// UTC is whole seconds since the Unix epoch.
class Clock {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMillisecond = 10'000;
    // Ticks of 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    // Ticks of 9999-12-31 23:59:59.9999999, the last valid timestamp.
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

    virtual ~Clock() = default;
    virtual int64_t NowLocalTicks() const = 0;
    // Offset of local time from UTC, in seconds (local = utc + offset).
    virtual int64_t UtcOffsetSeconds() const = 0;

    int64_t NowUnixSeconds() const;
    // A local timestamp converted to whole UTC Unix seconds (floor).
    int64_t LocalTicksToUnixSeconds(int64_t localTicks) const;
    int64_t UnixSecondsToLocalTicks(int64_t unixSeconds) const;

    // Engine services: the installed clock (a SystemClock unless replaced).
    static Clock& Current();
    static std::shared_ptr<Clock> Install(std::shared_ptr<Clock> clock);
};

// The machine's clock and time zone.
class SystemClock final : public Clock {
public:
    int64_t NowLocalTicks() const override;
    int64_t UtcOffsetSeconds() const override;
};

// A clock that moves only when told: tests, and the app's --clock option.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t localTicks = UnixEpochTicks, int64_t utcOffsetSeconds = 0)
        : ticks_(localTicks), offset_(utcOffsetSeconds) {}
    int64_t NowLocalTicks() const override { return ticks_; }
    int64_t UtcOffsetSeconds() const override { return offset_; }
    void SetLocalTicks(int64_t ticks) { ticks_ = ticks; }
    void AdvanceSeconds(double seconds);
    void SetUtcOffsetSeconds(int64_t s) { offset_ = s; }

private:
    int64_t ticks_;
    int64_t offset_;
};

// Parses "YYYY-MM-DDTHH:MM:SS" into local ticks; false when malformed or out of range.
bool ParseLocalDateTime(const char* text, int64_t& ticksOut);

}  // namespace engine
