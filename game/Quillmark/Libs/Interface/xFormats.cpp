/*
 * Does the untemplated half of ToTime: RoundToInt32 brings fractional seconds to an integer or
 * throws, and FormatSeconds writes it as text.
 */
#include "game/Quillmark/Libs/Interface/xFormats.h"

#include <cmath>
#include <cstdlib>

namespace Quillmark::Interface {

int32_t xFormats::RoundToInt32(double value) {
    // NaN compares false with both limits below, so it has to be caught before the cast.
    if (std::isnan(value)) throw std::overflow_error("Value was either too large or too small for an Int32");
    double rounded = std::round(value);   // halves away from zero ...
    // Rounding the half and doubling gives the even neighbour: 58.5 becomes 2 * round(29.25) = 58,
    // and 59.5 becomes 2 * round(29.75) = 60.
    if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);   // ... but ties to even
    // The rounded value is tested, so 2147483647.4 still fits.
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        throw std::overflow_error("Value was either too large or too small for an Int32");
    return static_cast<int32_t>(rounded);
}

std::string xFormats::FormatSeconds(int32_t seconds) {
    // The time span's components: both carry the sign of a negative span.
    const int32_t minutes = (seconds / 60) % 60;
    // The remainder keeps the sign, so -65 reads "-01:-05".
    const int32_t rest = seconds % 60;
    auto twoDigits = [](int32_t v, std::string& out) {
        if (v < 0) out += '-';
        const int32_t magnitude = std::abs(v);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    };
    std::string text;
    text.reserve(8);
    twoDigits(minutes, text);
    text += ':';
    twoDigits(rest, text);
    return text;
}

}  // namespace Quillmark::Interface
