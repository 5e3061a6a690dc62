#pragma once
#include <cstdint>
#include <memory>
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

    // The installed generator (a default-seeded one unless replaced).
    static Random& Current();
    // Installs a generator (null: a fresh default-seeded one at the next read); returns the previous.
    static std::shared_ptr<Random> Install(std::shared_ptr<Random> random);

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
