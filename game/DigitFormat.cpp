#include "game/DigitFormat.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/Text/NumberText.h"

namespace {

// Truncation toward zero that saturates at the 32-bit limits and maps NaN to 0.
int32_t TruncateToInt32(double number) {
    if (std::isnan(number)) return 0;
    if (number >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (number <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
}

}  // namespace

std::string DigitFormat::Short(double number) {
    // Stack buffer so that the result string is the only allocation.
    char text[NumberText::MaxChars + 8];
    std::size_t n = 0;

    if (number > 100000) {
        double value;
        char suffix;
        if (number > 1000000000) {
            value = number / 1000000000;
            suffix = 'b';
        } else if (number > 1000000) {
            value = number / 1000000;
            suffix = 'm';
        } else {
            value = number / 1000;
            suffix = 'k';
        }
        if (std::isinf(value)) {
            // The culture's infinity symbol stands without the currency sign.
            constexpr char infinity[] = "\xE2\x88\x9E";
            for (const char* p = infinity; *p != '\0'; ++p) text[n++] = *p;
        } else {
            text[n++] = '$';
            n += NumberText::Fixed(value, 2, true, text + n);
        }
        text[n++] = suffix;
        return std::string(text, n);
    }

    const int32_t whole = TruncateToInt32(number);
    if (whole < 0) text[n++] = '-';
    text[n++] = '$';
    const int64_t magnitude = whole < 0 ? -static_cast<int64_t>(whole) : whole;
    n += NumberText::Integer(magnitude, true, text + n);
    return std::string(text, n);
}
