#pragma once
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace Quillmark::Interface {

class xFormats {
public:
    // Seconds as "mm:ss": rounded to whole seconds with ties to even (59.5 -> "01:00",
    // 58.5 -> "00:58"); whole hours are dropped (3725 -> "02:05"). Throws std::overflow_error
    // for NaN and values outside the 32-bit range, like the runtime's conversion.
    template <typename T>
    static std::string ToTime(T Value) {
        static_assert(std::is_arithmetic_v<T>, "ToTime takes a number of seconds");
        if constexpr (std::is_floating_point_v<T>) {
            return FormatSeconds(RoundToInt32(static_cast<double>(Value)));
        } else {
            if (!std::in_range<int32_t>(Value)) throw std::overflow_error("Value was too large for an Int32");
            return FormatSeconds(static_cast<int32_t>(Value));
        }
    }

private:
    static int32_t RoundToInt32(double value);
    static std::string FormatSeconds(int32_t seconds);
};

}  // namespace Quillmark::Interface
