#pragma once
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace Quillmark::Numbers {

// Short forms of big counts in an English culture: 1500 -> "1.5K", 2500000 -> "2.5M".
class xShrink {
public:
    // The value converted to a 64-bit integer (floating values rounded with ties to even; NaN
    // or out of range throws std::overflow_error), then shortened by ShrinkWorker.
    template <typename T>
    static std::string Shrink(T Value) {
        static_assert(std::is_arithmetic_v<T>, "Shrink takes a number");
        if constexpr (std::is_floating_point_v<T>) {
            return ShrinkWorker(RoundToInt64(static_cast<double>(Value)));
        } else {
            if (!std::in_range<int64_t>(Value)) throw std::overflow_error("Value was too large for an Int64");
            return ShrinkWorker(static_cast<int64_t>(Value));
        }
    }

    // Bands of K, M, B, T, Qa and Qi; two decimals in the lower part of a band, one above, and
    // trailing zeros dropped. Below 1000 (negative values too) the integer with group separators.
    static std::string ShrinkWorker(int64_t Value);

    // Group separators, no decimals ("{0:N0}"): 1234567 -> "1,234,567"; halves of a floating
    // value round away from zero.
    static std::string Format(int64_t Value);
    static std::string Format(uint64_t Value);
    static std::string Format(double Value);
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, int64_t> && !std::is_same_v<T, uint64_t> &&
                 !std::is_same_v<T, bool>)
    static std::string Format(T Value) {
        if constexpr (std::is_unsigned_v<T>)
            return Format(static_cast<uint64_t>(Value));
        else
            return Format(static_cast<int64_t>(Value));
    }
    static std::string Format(float Value) { return Format(static_cast<double>(Value)); }

private:
    static int64_t RoundToInt64(double value);
};

}  // namespace Quillmark::Numbers
