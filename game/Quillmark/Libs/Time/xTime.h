#pragma once
#include <cstdint>

namespace Quillmark::Time {

class xTime {
public:
    // How long the player was away, counted in whole units of the app's last recorded session.
    class AFK {
    public:
        // The unit of an away time, in seconds.
        enum class AFKSessionParam : int32_t {
            Seconds = 1,
            Minuts = 60,
            Hours = 3600,
            Days = 86400,
            Weeks = 604800,
        };

        static constexpr const char* Key = "LastSessionTime";

        // Stamps the current UTC time (Unix seconds, decimal text) and saves the store.
        static void Start();
        // Whole units since the last Start, never below 0 and at most 2147483647. No stamp, or a
        // stamp that is not a number, counts as "just now". Throws std::invalid_argument for a unit
        // that is not positive.
        static int32_t Load(AFKSessionParam MyParam);
    };
};

}  // namespace Quillmark::Time
