#include "engine/services/Random.h"

#include <utility>

#include "engine/services/ServiceSlot.h"

namespace engine {

int Random::RangeExclusive(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int64_t> dist(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(dist(gen_));
}

int Random::RangeInclusive(int minInclusive, int maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    std::uniform_int_distribution<int64_t> dist(minInclusive, maxInclusive);
    return static_cast<int>(dist(gen_));
}

float Random::Range(float min, float max) {
    // Also works with min > max, as the phone's Random.Range does.
    return min + (max - min) * Value();
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: both ends reachable, every step exact in a float.
    constexpr uint64_t steps = (uint64_t{1} << 24) - 1;
    const uint64_t bits = gen_() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>(steps));
}

Random& Random::Current() { return ServiceSlot<Random>::GetOrInstall<Random>(); }

std::shared_ptr<Random> Random::Install(std::shared_ptr<Random> random) {
    return ServiceSlot<Random>::Install(std::move(random));
}

}  // namespace engine
