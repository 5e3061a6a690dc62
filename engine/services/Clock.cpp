/*
 * Converts between local ticks, Unix seconds and calendar text, and supplies a system clock and a
 * hand-moved one. The conversions in Clock rest on the two virtual calls, the local time and the
 * UTC offset, so both clocks share them. Parsing goes from digits to a day count, then to seconds
 * and to ticks.
 */
#include "engine/services/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "engine/services/ServiceSlot.h"

namespace engine {

namespace {

// Rounds down where C++ division rounds towards zero: -1 / 10 gives -1 here, not 0, so times
// before the epoch fall in the right second.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February count as the end of the year before, which puts the leap day last. For
    // 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
    // 719468 is 0.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

bool ReadDigits(const char* p, int count, int& out) {
    out = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        out = out * 10 + (p[i] - '0');
    }
    return true;
}

}  // namespace

int64_t Clock::NowUnixSeconds() const { return LocalTicksToUnixSeconds(NowLocalTicks()); }

int64_t Clock::LocalTicksToUnixSeconds(int64_t localTicks) const {
    return FloorDiv(localTicks - UnixEpochTicks, TicksPerSecond) - UtcOffsetSeconds();
}

int64_t Clock::UnixSecondsToLocalTicks(int64_t unixSeconds) const {
    return (unixSeconds + UtcOffsetSeconds()) * TicksPerSecond + UnixEpochTicks;
}

Clock& Clock::Current() { return ServiceSlot<Clock>::GetOrInstall<SystemClock>(); }

std::shared_ptr<Clock> Clock::Install(std::shared_ptr<Clock> clock) {
    // An empty slot falls back to the system clock at the next read.
    return ServiceSlot<Clock>::Install(std::move(clock));
}

namespace {

int64_t OffsetAt(time_t t) {
    std::tm local{};
    // A failed conversion gives offset 0, so local time then reads as UTC.
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

}  // namespace

int64_t SystemClock::NowLocalTicks() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The offset is looked up for the very second just read, so the two agree even when the zone's
    // offset is changing.
    const int64_t localSeconds = static_cast<int64_t>(now.tv_sec) + OffsetAt(now.tv_sec);
    return localSeconds * TicksPerSecond + now.tv_nsec / 100 + UnixEpochTicks;
}

int64_t SystemClock::UtcOffsetSeconds() const { return OffsetAt(std::time(nullptr)); }

void ManualClock::AdvanceSeconds(double seconds) {
    // A clock told to move past either end of the calendar stops there: the ticks are saved as
    // timestamps, and an overflow would turn them into nonsense dates (or negative ones).
    if (std::isnan(seconds)) return;
    const double limit = static_cast<double>(MaxTicks);
    // Clamped while still a double, since llround has no defined result for a value outside its
    // range.
    const int64_t step = std::llround(std::clamp(seconds * static_cast<double>(TicksPerSecond), -limit, limit));
    // With ticks_ brought into range first, the sum below stays within twice MaxTicks, which an
    // int64_t holds.
    const int64_t now = std::clamp(ticks_, int64_t{0}, MaxTicks);
    ticks_ = std::clamp(now + step, int64_t{0}, MaxTicks);
}

bool ParseLocalDateTime(const char* text, int64_t& ticksOut) {
    // The exact length makes the fixed positions read below valid.
    if (!text || std::strlen(text) != 19) return false;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return false;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(text, 4, year) || !ReadDigits(text + 5, 2, month) ||
        !ReadDigits(text + 8, 2, day) || !ReadDigits(text + 11, 2, hour) ||
        !ReadDigits(text + 14, 2, minute) || !ReadDigits(text + 17, 2, second))
        return false;
    // The month is checked before DaysInMonth uses it as an index. Lower bounds for the time are
    // not needed, as ReadDigits takes no minus sign.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return false;
    const int64_t days = DaysFromCivil(year, month, day);
    const int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    ticksOut = seconds * Clock::TicksPerSecond + Clock::UnixEpochTicks;
    return true;
}

}  // namespace engine
