#pragma once
#include <cstdint>

#include "engine/core/Vector.h"

namespace engine {
class Rigidbody2D;
}

namespace Quillmark::Time {

class xTime {
public:
    // A body's starting parameters, to rescale from.
    struct BodyCustomTimePreset {
        float Mass = 1;
        engine::Vector2 Velocity;
        float AngularVelocity = 0;
    };

    // Lets a body run on a clock of its own: with k = |Time| / the global time scale, its mass
    // becomes StartParams.Mass / k and its angular velocity StartParams.AngularVelocity * k. The
    // velocity is left as it is. Returns the body. Throws std::invalid_argument when k is zero or
    // infinite (Time 0, or time paused), which would leave the body weightless or spinning
    // without end.
    static engine::Rigidbody2D& CustomTimeScale(engine::Rigidbody2D& Value, float Time,
                                                const BodyCustomTimePreset& StartParams);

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
