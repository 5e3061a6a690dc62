/*
 * Writes numbers as decimal text into the caller's buffer and returns the length, adding no
 * terminating zero. Fixed, Integer and Unsigned produce their digits backwards from the end of a
 * local array, then copy them forwards with optional commas. Fixed works on the exact bits of the
 * double in integer arithmetic, while OptionalDecimals rounds from fifteen significant digits. So
 * 2.675 at two places gives 2.67 from the first and 2.68 from the second.
 */
#include "game/Text/NumberText.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint64_t kPow10[16] = {1ull,
                                 10ull,
                                 100ull,
                                 1000ull,
                                 10000ull,
                                 100000ull,
                                 1000000ull,
                                 10000000ull,
                                 100000000ull,
                                 1000000000ull,
                                 10000000000ull,
                                 100000000000ull,
                                 1000000000000ull,
                                 10000000000000ull,
                                 100000000000000ull,
                                 1000000000000000ull};

// Digits of an unsigned integer, written backwards ending at `end`; returns the first digit.
char* DigitsBackward(uint64_t value, char* end) {
    // The test comes last so that 0 still yields one digit.
    do {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return end;
}

// Digits of mantissa * 2^shift (shift >= 0, up to the top of the double range), backwards.
char* BigDigitsBackward(uint64_t mantissa, int shift, char* end) {
    // 53 + 971 bits fit in 33 words; one spare.
    constexpr int kWords = 34;
    uint32_t words[kWords] = {};
    const int word = shift / 32;
    const int bit = shift % 32;
    // At most 53 + 31 = 84 bits, hence three words, lowest first.
    const unsigned __int128 placed = static_cast<unsigned __int128>(mantissa) << bit;
    for (int i = 0; i < 3 && word + i < kWords; ++i)
        words[word + i] = static_cast<uint32_t>(placed >> (32 * i));
    int top = kWords - 1;
    while (top > 0 && words[top] == 0) --top;

    for (;;) {
        // Divide by 10^9, keep the remainder as nine digits.
        uint64_t remainder = 0;
        for (int i = top; i >= 0; --i) {
            // The remainder stays below 10^9, so cur fits 64 bits and its quotient fits one word.
            const uint64_t cur = (remainder << 32) | words[i];
            words[i] = static_cast<uint32_t>(cur / 1000000000u);
            remainder = cur % 1000000000u;
        }
        while (top > 0 && words[top] == 0) --top;
        const bool last = top == 0 && words[0] == 0;
        // The top block drops its leading zeros, while the lower blocks keep all nine digits: 2^60
        // comes out as 606846976, 152921504, then 1.
        if (last) return DigitsBackward(remainder, end);
        for (int d = 0; d < 9; ++d) {
            *--end = static_cast<char>('0' + remainder % 10);
            remainder /= 10;
        }
    }
}

// Copies digits [first, last) to out with optional "," every three digits from the right.
std::size_t CopyGrouped(const char* first, const char* last, bool grouping, char* out) {
    const std::size_t count = static_cast<std::size_t>(last - first);
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A comma goes where the count of digits left is a multiple of three: in 1234567, before
        // the 2 and the 5.
        if (grouping && i != 0 && (count - i) % 3 == 0) out[n++] = ',';
        out[n++] = first[i];
    }
    return n;
}

}  // namespace

std::size_t NumberText::Fixed(double value, int decimals, bool grouping, char* out) {
    if (decimals < 0) decimals = 0;
    // 15 is the last index of kPow10 and keeps the scaled fraction within 128 bits.
    if (decimals > 15) decimals = 15;

    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((1ull << 52) - 1);
    // Normal numbers have an implied leading 1 bit; zero and subnormals do not.
    const uint64_t mantissa = biased == 0 ? fraction : (fraction | (1ull << 52));
    const int exponent = biased == 0 ? -1074 : biased - 1075;   // value = mantissa * 2^exponent

    char digits[340];
    char* const end = digits + sizeof digits;
    char* first = nullptr;
    uint64_t fractionDigits = 0;

    if (mantissa == 0) {
        first = DigitsBackward(0, end);
    } else if (exponent >= 0) {
        first = BigDigitsBackward(mantissa, exponent, end);
    } else {
        const int k = -exponent;   // bits after the binary point
        // k can reach 1074, and shifting 64 bits by 64 or more is undefined; the 53-bit mantissa
        // is then all fraction.
        uint64_t integer = k < 64 ? mantissa >> k : 0;
        const uint64_t fracBits = k < 64 ? mantissa & ((1ull << k) - 1) : mantissa;
        const unsigned __int128 scaled = static_cast<unsigned __int128>(fracBits) * kPow10[decimals];
        bool roundUp = false;
        // scaled < 2^103, so from 104 fractional bits on it is below half a unit.
        if (k < 104) {
            const unsigned __int128 one = static_cast<unsigned __int128>(1) << k;
            fractionDigits = static_cast<uint64_t>(scaled >> k);
            const unsigned __int128 rest = scaled & (one - 1);
            // A half rounds away from zero: 0.125 at two places is 12.5 units, so 13, shown as
            // 0.13.
            roundUp = rest >= (one >> 1);
        }
        // A full fraction carries into the integer: 9.996 at two places becomes 10.00. With no
        // decimals the limit is 1, so 2.5 becomes 3 the same way.
        if (roundUp && ++fractionDigits == kPow10[decimals]) {
            fractionDigits = 0;
            ++integer;
        }
        first = DigitsBackward(integer, end);
    }

    const bool allZero = fractionDigits == 0 && end - first == 1 && *first == '0';
    std::size_t n = 0;
    // No minus on a result that rounds to zero: -0.001 at two places is 0.00.
    if (negative && !allZero) out[n++] = '-';
    n += CopyGrouped(first, end, grouping, out + n);
    if (decimals > 0) {
        out[n++] = '.';
        // Filled from the right so that leading zeros survive: a fraction of 5 at two places is
        // 05.
        for (int i = decimals - 1; i >= 0; --i) {
            out[n + static_cast<std::size_t>(i)] = static_cast<char>('0' + fractionDigits % 10);
            fractionDigits /= 10;
        }
        n += static_cast<std::size_t>(decimals);
    }
    return n;
}

std::size_t NumberText::Integer(int64_t value, bool grouping, char* out) {
    const bool negative = value < 0;
    // Negated as unsigned, since the magnitude of INT64_MIN does not fit in int64_t.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char digits[24];
    char* const end = digits + sizeof digits;
    char* first = DigitsBackward(magnitude, end);
    std::size_t n = 0;
    if (negative) out[n++] = '-';
    return n + CopyGrouped(first, end, grouping, out + n);
}

std::size_t NumberText::Unsigned(uint64_t value, bool grouping, char* out) {
    char digits[24];
    char* const end = digits + sizeof digits;
    return CopyGrouped(DigitsBackward(value, end), end, grouping, out);
}

std::size_t NumberText::OptionalDecimals(double value, int maxDecimals, char* out) {
    if (maxDecimals < 0) maxDecimals = 0;

    // Fifteen significant digits, as the runtime takes for custom patterns.
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", value);
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) ++p;
    int d[15];
    int count = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.') d[count++] = *p - '0';
    // 1234.5 prints with exponent 3, so scale is 4; 0.05 has scale -1.
    const int scale = std::atoi(p + 1) + 1;   // digits before the point

    // Round half up at the last kept place.
    int kept = scale + maxDecimals;
    int newScale = scale;
    // Below a tenth of the last place the value is 0 without looking at a digit: 0.004 at one
    // place has scale -2, so kept is -1.
    if (kept < 0) {
        kept = 0;
    } else if (kept < count) {
        if (d[kept] >= 5) {
            int i = kept - 1;
            while (i >= 0 && d[i] == 9) d[i--] = 0;
            // Each kept digit was a nine, or none was kept, so the carry makes a new leading 1:
            // 9.96 at one place becomes 10, and 0.06 becomes 0.1.
            if (i < 0) {
                d[0] = 1;
                kept = 1;
                ++newScale;
            } else {
                ++d[i];
            }
        }
    } else {
        kept = count;
    }
    while (kept > 0 && d[kept - 1] == 0) --kept;

    std::size_t n = 0;
    // kept is 0 here when no nonzero digit is left, so a negative rounded away shows no minus.
    if (negative && kept > 0) out[n++] = '-';
    if (newScale <= 0) {
        out[n++] = '0';
    } else {
        // Places past the kept digits are zeros: 1500 keeps 15 and gets two back.
        for (int i = 0; i < newScale; ++i) out[n++] = static_cast<char>('0' + (i < kept ? d[i] : 0));
    }
    if (kept > 0 && kept > newScale) {
        out[n++] = '.';
        // Negative indexes stand for zeros right after the point: 0.05 starts at -1 and writes 05.
        for (int i = newScale; i < kept; ++i) out[n++] = static_cast<char>('0' + (i < 0 ? 0 : d[i]));
    }
    return n;
}
