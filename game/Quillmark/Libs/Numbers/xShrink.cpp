/*
 * Turns numbers into display text. Shortening walks a table of bands from the largest threshold
 * down and appends the suffix of the first one the value reaches; the plain formatters just add
 * group separators. Floating input to shortening is rounded to a 64-bit integer first, so bands
 * are chosen on whole numbers.
 */
#include "game/Quillmark/Libs/Numbers/xShrink.h"

#include <cmath>

#include "game/Text/NumberText.h"

namespace Quillmark::Numbers {

namespace {

struct Band {
    // Inclusive lower bound. Two rows can share a divisor: 150000 meets the 100000 row and gets
    // one decimal, 15000 falls to the 1000 row and gets two.
    int64_t from;
    double divisor;
    int decimals;
    const char* suffix;
};

// Tested from the top.
constexpr Band kBands[] = {
    {1000000000000000000, 1e18, 2, "Qi"},
    {10000000000000000, 1e15, 1, "Qa"},
    {1000000000000000, 1e15, 2, "Qa"},
    {10000000000000, 1e12, 1, "T"},
    {1000000000000, 1e12, 2, "T"},
    {10000000000, 1e9, 1, "B"},
    {1000000000, 1e9, 2, "B"},
    {100000000, 1e6, 1, "M"},
    {1000000, 1e6, 2, "M"},
    {100000, 1e3, 1, "K"},
    {1000, 1e3, 2, "K"},
};

}  // namespace

std::string xShrink::ShrinkWorker(int64_t Value) {
    char text[NumberText::MaxChars];
    for (const Band& band : kBands) {
        if (Value >= band.from) {
            std::size_t n = NumberText::OptionalDecimals(static_cast<double>(Value) / band.divisor, band.decimals, text);
            std::string result(text, n);
            result += band.suffix;
            return result;
        }
    }
    // The buffer is filled while the arguments are evaluated, before the string constructor reads
    // it.
    return std::string(text, NumberText::Integer(Value, true, text));
}

std::string xShrink::Format(int64_t Value) {
    char text[NumberText::MaxChars];
    return std::string(text, NumberText::Integer(Value, true, text));
}

std::string xShrink::Format(uint64_t Value) {
    char text[NumberText::MaxChars];
    return std::string(text, NumberText::Unsigned(Value, true, text));
}

std::string xShrink::Format(double Value) {
    if (std::isnan(Value)) return "NaN";
    if (std::isinf(Value)) return Value > 0 ? "\xE2\x88\x9E" : "-\xE2\x88\x9E";
    char text[NumberText::MaxChars];
    return std::string(text, NumberText::Fixed(Value, 0, true, text));
}

int64_t xShrink::RoundToInt64(double value) {
    if (std::isnan(value)) throw std::overflow_error("Value was either too large or too small for an Int64");
    double rounded = std::round(value);
    // std::round moves halves away from zero, so an exact tie is redone on half the value: 2.5
    // gives 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);
    // 2^63 itself is already out of range.
    if (rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        throw std::overflow_error("Value was either too large or too small for an Int64");
    // Casting an out-of-range double is undefined, so the range test has to come first.
    return static_cast<int64_t>(rounded);
}

}  // namespace Quillmark::Numbers
