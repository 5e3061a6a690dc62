/*
 * Rescales a physics body to a clock of its own, and measures how long the player was away. For
 * the latter, Start stores the current time as decimal text and Load subtracts that stamp from the
 * present, so Load must run before Start replaces the stamp.
 */
#include "game/Quillmark/Libs/Time/xTime.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/services/Clock.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/SavePolicy.h"

namespace Quillmark::Time {

engine::Rigidbody2D& xTime::CustomTimeScale(engine::Rigidbody2D& Value, float Time,
                                            const BodyCustomTimePreset& StartParams) {
    const float k = std::fabs(Time) / engine::Time::timeScale();
    // Written as !(k > 0) so that NaN, from 0 / 0, is refused too.
    if (!(k > 0) || std::isinf(k))
        throw std::invalid_argument("CustomTimeScale needs a time other than 0 and a running clock");
    // With Time 0.5 and a global scale of 1, k is 0.5: mass 2 becomes 4 and angular velocity 90
    // becomes 45. Working from StartParams keeps repeated calls from compounding.
    Value.mass = StartParams.Mass / k;
    Value.angularVelocity = StartParams.AngularVelocity * k;
    return Value;
}

void xTime::AFK::Start() {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    store.SetString(Key, std::to_string(engine::Clock::Current().NowUnixSeconds()));
    // Through the host's save policy: a full disk is logged there and retried, never thrown here.
    engine::SavePolicy::Current().Commit();
}

int32_t xTime::AFK::Load(AFKSessionParam MyParam) {
    const int64_t unit = static_cast<int64_t>(MyParam);
    if (unit <= 0) throw std::invalid_argument("AFK.Load needs a positive unit of seconds");
    const int64_t now = engine::Clock::Current().NowUnixSeconds();
    // Starting from now makes a missing or unreadable stamp count as zero time away.
    int64_t last = now;
    const engine::KeyValueStore& store = engine::KeyValueStore::Current();
    if (store.HasKey(Key)) {
        const std::string text = store.GetString(Key);
        int64_t parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) last = parsed;
    }
    // Saturating difference: a wild stamp must not overflow.
    int64_t away = 0;
    if (__builtin_sub_overflow(now, last, &away)) away = now > last ? INT64_MAX : INT64_MIN;
    // The integer division drops the started unit: 119 seconds in Minuts give 1.
    const float units = static_cast<float>(away / unit);
    if (units <= 0.0f) return 0;
    // The bound is 2^31 because a float cannot hold 2147483647 exactly; the cast below needs a
    // smaller value.
    if (units >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(units);
}

}  // namespace Quillmark::Time
