#pragma once
#include <optional>
#include <string_view>

namespace app {

// How long ago the kernel started this process, for the start-up figure the game logs: it takes
// in the loading of the libraries, which a clock read in main would miss. The kernel keeps the
// start in clock ticks (10 ms here), so the figure is good to that.
class ProcessStart {
public:
    // Milliseconds since the process started; empty when /proc cannot tell.
    static std::optional<double> MillisecondsAgo();

    // The start time field of a /proc/PID/stat line, in clock ticks since boot. The command name
    // in parentheses may hold spaces and parentheses, so fields are counted after the last ')'.
    static std::optional<unsigned long long> StartTicks(std::string_view statLine);
};

}  // namespace app
