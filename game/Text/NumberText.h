#pragma once
#include <cstddef>
#include <cstdint>

// Number-to-text in the English ("en-US") culture, written into a caller's buffer so that the
// formatters above it allocate nothing but their result. Doubles are written from their exact
// binary value, the way the phone's runtime formats them: 1e23 is 99,999,999,999,999,991,611,392.
class NumberText {
public:
    // Enough for any finite double with grouping, sign and up to 15 decimals.
    static constexpr std::size_t MaxChars = 512;

    // Writes value (finite) rounded to `decimals` (0..15) places, exact halves away from zero,
    // with "," between groups of three integer digits when `grouping` is set. A '-' precedes a
    // negative value unless it rounds to zero. Returns the number of chars written.
    static std::size_t Fixed(double value, int decimals, bool grouping, char* out);

    // Writes the integer with a '-' when negative and optional "," grouping.
    static std::size_t Integer(int64_t value, bool grouping, char* out);
    static std::size_t Unsigned(uint64_t value, bool grouping, char* out);

    // The custom pattern "0.##..." with `maxDecimals` optional places: the value is first cut to
    // 15 significant digits, then rounded half up to `maxDecimals` places; trailing zeros and a
    // bare point are dropped. Finite values only.
    static std::size_t OptionalDecimals(double value, int maxDecimals, char* out);
};
