/*
 * Draws angles, chances, ring points and seeds from the engine's current generator. Every draw
 * advances that shared generator, so adding or reordering draws changes what later callers get
 * from the same seed. NewSeed feeds the separate generator that Randomize shuffles with.
 */
#include "game/Quillmark/Libs/Numbers/xRandom.h"

#include <cmath>

namespace Quillmark::Numbers {

namespace {

// Uniform in the unit disc: a uniform angle and the square root of a uniform radius.
engine::Vector2 InsideUnitCircle(engine::Random& random) {
    constexpr float kTwoPi = 6.28318530717958647692f;
    const float angle = random.Range(0.0f, kTwoPi);
    // Area grows with the square of the radius, so without the root points would crowd the centre:
    // a draw of 0.25 gives radius 0.5, which encloses a quarter of the disc.
    const float radius = std::sqrt(random.Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// Min first, then max, so that a negative limit cannot trip std::clamp's precondition.
float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

}  // namespace

void xRandom::Random2DRotation(engine::RectTransform& Value) {
    Value.localEulerAngles.z = engine::Random::Current().Range(0.0f, 360.0f);
}

// A Value of 0 or less never succeeds, and 100 or more always does.
bool xRandom::Chance(int Value) { return engine::Random::Current().RangeExclusive(0, 100) < Value; }

engine::Vector2 xRandom::GetPointAtCircle(float MinRadius, float MaxRadius, VectorLimit Limits, float LimitValue,
                                          int LimitChance) {
    engine::Random& random = engine::Random::Current();
    engine::Vector2 v = InsideUnitCircle(random);
    // With Limits None the chance is not drawn at all, so the generator advances less.
    if (Limits != VectorLimit::None && random.RangeExclusive(0, 100) < LimitChance) {
        const float side = random.RangeExclusive(0, 2) == 0 ? -1.0f : 1.0f;
        if (Limits == VectorLimit::Y) {
            v.y = Clamp(v.y, -LimitValue, LimitValue);
            v.x = side;
        } else {
            v.x = Clamp(v.x, -LimitValue, LimitValue);
            v.y = side;
        }
    }
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // A vector this close to zero has no usable direction, and the check avoids dividing by zero.
    const engine::Vector2 direction = length > 0.00001f ? v * (1.0f / length) : engine::Vector2{};
    // Without a limit the distance is MinRadius plus the length's share of the ring: length 0.5 in
    // a ring of 2 to 4 gives 3.
    return direction * MinRadius + v * (MaxRadius - MinRadius);
}

uint64_t xRandom::NewSeed() {
    engine::Random& random = engine::Random::Current();
    const auto high = static_cast<uint64_t>(static_cast<uint32_t>(random.RangeInclusive(0, 0x7FFFFFFF)));
    const auto low = static_cast<uint64_t>(static_cast<uint32_t>(random.RangeInclusive(0, 0x7FFFFFFF)));
    // Each draw has 31 bits, so the shift places them side by side without overlap and the seed
    // stays below 2^62.
    return (high << 31) | low;
}

}  // namespace Quillmark::Numbers
