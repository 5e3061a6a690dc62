#include "engine/services/Random.h"

#include <utility>

#include "engine/services/ServiceSlot.h"

namespace engine {

namespace {

// A uniform draw in [0, count), count > 0, by multiplying into 128 bits and rejecting the few
// low products that would favour some results. It is the standard library's own way on the
// desktop, written out so that every build (the browser's has another library) draws the same
// numbers from the same seed.
uint64_t Below(std::mt19937_64& gen, uint64_t count) {
    unsigned __int128 product = static_cast<unsigned __int128>(gen()) * count;
    auto low = static_cast<uint64_t>(product);
    if (low < count) {
        const uint64_t threshold = (0 - count) % count;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(gen()) * count;
            low = static_cast<uint64_t>(product);
        }
    }
    return static_cast<uint64_t>(product >> 64);
}

int Between(std::mt19937_64& gen, int64_t minInclusive, int64_t maxInclusive) {
    const uint64_t count = static_cast<uint64_t>(maxInclusive - minInclusive) + 1;
    return static_cast<int>(minInclusive + static_cast<int64_t>(Below(gen, count)));
}

}  // namespace

int Random::RangeExclusive(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return Between(gen_, minInclusive, static_cast<int64_t>(maxExclusive) - 1);
}

int Random::RangeInclusive(int minInclusive, int maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    return Between(gen_, minInclusive, maxInclusive);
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
