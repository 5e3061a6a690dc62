#pragma once
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/core/Vector.h"
#include "engine/services/Random.h"

namespace Quillmark::Numbers {

// Random picks on the engine's seeded generator.
class xRandom {
public:
    enum class VectorLimit : int32_t { None = 0, X = 1, Y = 2 };

    // An element at a uniformly drawn index. Throws std::out_of_range on an empty list.
    template <typename T>
    static T& RandomItem(std::vector<T>& Value) {
        if (Value.empty()) throw std::out_of_range("RandomItem of an empty list");
        const int count = static_cast<int>(Value.size());
        return Value[static_cast<std::size_t>(engine::Random::Current().RangeExclusive(0, count))];
    }

    // Fisher-Yates in place on a generator of its own: for n from the count down to 2, swap
    // element n - 1 with a uniformly drawn k in 0..n - 1. The generator is seeded from the engine's,
    // so a seeded game shuffles the same way every run while two calls still differ.
    template <typename T>
    static void Randomize(std::vector<T>& Value) {
        engine::Random generator(NewSeed());
        for (std::size_t n = Value.size(); n > 1; --n) {
            const int k = generator.RangeExclusive(0, static_cast<int>(n));
            using std::swap;
            swap(Value[static_cast<std::size_t>(k)], Value[n - 1]);
        }
    }

    // Turns the object to a uniform angle of 0..360 degrees about z; x and y angles stay.
    static void Random2DRotation(engine::RectTransform& Value);

    // True when a uniform integer in 0..99 is below Value (a percentage).
    static bool Chance(int Value);

    // A point in the ring between MinRadius and MaxRadius around the origin. With Limits Y (or X)
    // and a LimitChance percent draw, that axis is held within +-LimitValue and the other pushed
    // to the ring's edge on a random side.
    static engine::Vector2 GetPointAtCircle(float MinRadius, float MaxRadius, VectorLimit Limits, float LimitValue,
                                            int LimitChance);

private:
    static uint64_t NewSeed();
};

}  // namespace Quillmark::Numbers
