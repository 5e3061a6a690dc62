#pragma once
#include <cstdint>
#include <random>

namespace engine {

// Seeded uniform random numbers (engine service).
class Random {
public:
    explicit Random(uint64_t seed = 0) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int RangeExclusive(int minInclusive, int maxExclusive);
    // Uniform integer in [minInclusive, maxInclusive].
    int RangeInclusive(int minInclusive, int maxInclusive);
    // Uniform float in [min, max].
    float Range(float min, float max);
    // Uniform float in [0, 1].
    float Value();

    static Random& Current();

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
