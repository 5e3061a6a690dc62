/*
 * Works out the age of the process from the start time in /proc/self/stat. MillisecondsAgo reads
 * the line, StartTicks picks out the tick count, and the boot clock's present reading minus that
 * start is the age.
 */
#include "app/ProcessStart.h"

#include <unistd.h>

#include <charconv>
#include <ctime>
#include <fstream>
#include <string>

namespace app {

std::optional<unsigned long long> ProcessStart::StartTicks(std::string_view line) {
    const std::size_t close = line.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    // After the name come the state (field 3) and more; the start time is field 22.
    std::string_view rest = line.substr(close + 1);
    for (int field = 3; field <= 22; ++field) {
        // Each turn drops the spaces and then the word after them, so turn 22 finds its field at
        // the front.
        const std::size_t begin = rest.find_first_not_of(' ');
        if (begin == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(begin);
        // For the last word find gives npos, which min brings down to the length left.
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (field == 22) {
            unsigned long long ticks = 0;
            const char* last = rest.data() + end;
            auto [ptr, ec] = std::from_chars(rest.data(), last, ticks);
            if (ec != std::errc() || ptr != last) return std::nullopt;
            return ticks;
        }
        rest.remove_prefix(end);
    }
    return std::nullopt;
}

std::optional<double> ProcessStart::MillisecondsAgo() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    const auto ticks = StartTicks(line);
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    timespec now{};
    // The kernel counts the start on the boot clock.
    if (!ticks || perSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    // At 100 ticks a second, 2500 ticks are 25 s after boot; a clock at 25.3 s then gives 300 ms.
    const double started = static_cast<double>(*ticks) / static_cast<double>(perSecond);
    const double elapsed = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
    return elapsed < 0 ? 0.0 : elapsed * 1000.0;
}

}  // namespace app
