/*
 * Reads single values out of the server's query texts and encodes values for our own requests.
 * Value undoes two layers in a fixed order: HTML references over the whole text, then a split at
 * "&" and "=", then percent escapes within each piece. Encode writes the form that PercentDecode
 * reads back. Malformed input is not an error here: what cannot be decoded is copied through
 * unchanged.
 */
#include "game/MarrowbyMore/Scripts/Core/QueryText.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace MarrowbyGames::CrossPromo::Core {

namespace {

#include "game/MarrowbyMore/Scripts/Core/HtmlEntities.inc"

// The longest name in the table, ";" included.
constexpr size_t LongestName = 32;

// Gives -1 for anything but a hex digit; 0 is a valid result, so callers test the sign.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Does not check cp; NumericReference has already ruled out surrogates and values above 0x10FFFF.
// U+00E9 takes the two-byte branch: 0xC0 | 3 is C3 and 0x80 | 0x29 is A9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code point of a numeric reference's digits ("#38", "#x26"), or -1.
int64_t NumericReference(std::string_view body) {
    if (body.size() < 2 || body[0] != '#') return -1;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    // Eight digits are at most 0xFFFFFFFF, so the sum below cannot overflow 64 bits.
    if (digits.empty() || digits.size() > 8) return -1;
    int64_t value = 0;
    for (const char c : digits) {
        // A hex letter in a decimal reference fails the whole reference: "#2f" gives -1.
        const int d = hex ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (d < 0) return -1;
        value = value * (hex ? 16 : 10) + d;
    }
    // Surrogates and values past Unicode are no characters.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    return value;
}

bool AsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The binary search needs NamedReferences sorted by name in plain byte order; an entry out of
// place may not be found. A name's ";" is part of the key, so "amp;" and "amp" are different
// lookups.
const NamedReference* FindNamed(std::string_view name) {
    const auto* end = std::end(NamedReferences);
    const auto* it = std::lower_bound(std::begin(NamedReferences), end, name,
                                      [](const NamedReference& r, std::string_view n) { return r.name < n; });
    return it != end && it->name == name ? it : nullptr;
}

// The named reference at `rest` (the text after "&"): its value and how many bytes of `rest` it
// takes, or null. As HTML5 reads one in an attribute value, which the server's query texts are:
// the whole name with its ";", else the longest name that HTML5 allows without one, unless a
// letter, a digit or "=" follows it ("&copy=2" is a pair of the query, not a reference).
const NamedReference* MatchNamed(std::string_view rest, size_t& used) {
    size_t run = 0;
    while (run < rest.size() && run < LongestName && AsciiAlnum(rest[run])) ++run;
    if (run == 0) return nullptr;
    // The form with ";" is tried first so that the semicolon is consumed too: for "amp;x" run is 3
    // and used becomes 4.
    if (run < rest.size() && rest[run] == ';') {
        if (const NamedReference* r = FindNamed(rest.substr(0, run + 1))) {
            used = run + 1;
            return r;
        }
    }
    // Tries the longest name first. In "notit;" neither "notit" nor "noti" is a name, "not" is,
    // but the "i" after it ends the search with null. Any name shorter than the run is followed by
    // a letter or digit, so only a name filling the whole run is accepted here.
    for (size_t n = run; n > 0; --n) {
        const NamedReference* r = FindNamed(rest.substr(0, n));
        if (!r) continue;
        if (n < rest.size() && (AsciiAlnum(rest[n]) || rest[n] == '=')) return nullptr;
        used = n;
        return r;
    }
    return nullptr;
}

// Folds only A to Z, so the result does not depend on the locale and bytes of UTF-8 letters must
// match exactly.
bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// A single pass whose output is not read again: "&amp;amp;" becomes "&amp;", not "&".
std::string QueryText::DecodeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '#') {
            // The longest reference NumericReference accepts, "&#x" with eight digits, has its ";"
            // 11 bytes after the "&", so the limit of 12 below cuts off none.
            const size_t semi = text.find(';', i + 1);
            // References are short; a far ";" belongs to something else.
            if (semi != std::string_view::npos && semi - i <= 12) {
                if (const int64_t cp = NumericReference(text.substr(i + 1, semi - i - 1)); cp > 0) {
                    AppendUtf8(out, static_cast<uint32_t>(cp));
                    i = semi + 1;
                    continue;
                }
            }
        } else if (text[i] == '&') {
            size_t used = 0;
            if (const NamedReference* r = MatchNamed(text.substr(i + 1), used)) {
                out += r->value;
                i += 1 + used;
                continue;
            }
        }
        // An "&" that starts no reference is copied alone, and the text after it is read as usual.
        out += text[i++];
    }
    return out;
}

// Decoded bytes are not looked at again, so "%2B" gives a plus sign and not a space. A cut-off
// escape such as "%4" at the end stays as it is.
std::string QueryText::PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Percent escapes are undone only after the split, so an escaped "&" stays inside its value:
// "?a=1&amp;to=x%26y" becomes "a=1&to=x%26y", and "to" gives "x&y".
std::string QueryText::Value(std::string_view query, std::string_view name) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    const std::string text = DecodeHtml(query);
    // Must stay alive through the loop, since rest and pair are views into it.
    std::string_view rest = text;
    while (true) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        // Only the first "=" divides the pair, so "u=a=b" has the value "a=b".
        const size_t eq = pair.find('=');
        const std::string key = PercentDecode(pair.substr(0, eq));
        // A name without "=" returns empty, which callers cannot tell from a missing name.
        if (AsciiEqualNoCase(key, name)) return eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
        if (amp == std::string_view::npos) return {};
        rest.remove_prefix(amp + 1);
    }
}

std::string QueryText::Encode(std::string_view value) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        // Unsigned, because a negative char would give a negative index into Hex. The bytes C3 A9
        // come out as "%c3%a9".
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!' ||
                           c == '\'' || c == '(' || c == ')' || c == '*' || c == '-' || c == '.' || c == '_';
        if (plain) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

}  // namespace MarrowbyGames::CrossPromo::Core
