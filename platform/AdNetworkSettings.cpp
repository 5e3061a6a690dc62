/*
 * Converts the simulated advert network's settings to and from key=value text. One table ties each
 * key to its field, its range and the words for its error, and both directions walk it. Parse
 * fills a fresh object and assigns it to the result only on success, so keys left out take their
 * defaults and not what the caller's object held.
 */
#include "platform/AdNetworkSettings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// One row of the table; the pointer to member lets the same code read or write whichever field the
// key names. max itself is allowed, min only with minIncluded, which is how length and retry
// exclude 0.
struct Key {
    const char* name;
    double AdNetworkSettings::*field;
    double min;
    double max;
    bool minIncluded;
    const char* what;   // for the error line
};

// A day is far more than any advert or network takes; beyond it a value is a typo.
constexpr double MaxSeconds = 86400;

const std::vector<Key>& Keys() {
    static const std::vector<Key> keys = {
        {"init", &AdNetworkSettings::init, 0, MaxSeconds, true, "a number of seconds from 0 to 86400"},
        {"latency", &AdNetworkSettings::latency, 0, MaxSeconds, true, "a number of seconds from 0 to 86400"},
        {"fill", &AdNetworkSettings::fill, 0, 1, true, "a number from 0 to 1"},
        {"length", &AdNetworkSettings::length, 0, MaxSeconds, false, "a number of seconds above 0, up to 86400"},
        {"fail", &AdNetworkSettings::fail, 0, 1, true, "a number from 0 to 1"},
        {"retry", &AdNetworkSettings::retry, 0, MaxSeconds, false, "a number of seconds above 0, up to 86400"},
    };
    return keys;
}

bool ParseNumber(const std::string& text, double& out) {
    // strtod alone would also accept leading blanks, hexadecimal, inf and nan; the filter leaves
    // plain decimals and exponents.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // errno catches a value out of range such as 1e999, the end pointer catches leftovers such as
    // the ".2" of "1.5.2".
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string Number(double v) {
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros, so 30.0 becomes "30"; a value with
    // more digits is rounded in the text.
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

}  // namespace

bool AdNetworkSettings::Parse(std::string_view text, AdNetworkSettings& out, std::string& error) {
    AdNetworkSettings s;
    if (text == "none") {
        s.fill = 0;
        out = s;
        return true;
    }
    if (text.empty()) {
        error = "needs key=value pairs such as fill=0.8, or none";
        return false;
    }
    std::vector<std::string> seen;
    size_t start = 0;
    // The test is <= so that a trailing comma is refused: in "fill=1," the comma is at 6, start
    // becomes 7, the size, and one more round finds an empty pair. Without that comma start ends
    // at 7, past the size of 6.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view pair = text.substr(start, comma - start);
        start = comma + 1;
        const size_t eq = pair.find('=');
        // Without a '=' eq is npos and substr takes the whole pair, which the error can then name.
        const std::string name(pair.substr(0, eq));
        if (eq == std::string_view::npos) {
            error = pair.empty() ? "an empty key=value pair" : "key " + name + " needs a value (" + name + "=...)";
            return false;
        }
        const Key* key = nullptr;
        for (const Key& k : Keys()) {
            if (name == k.name) key = &k;
        }
        if (!key) {
            // The keys are written out by hand here, so this text has to follow the table.
            error = "unknown key '" + name + "' (keys: init, latency, fill, length, fail, retry)";
            return false;
        }
        for (const auto& n : seen) {
            if (n == name) {
                error = "key " + name + " is given twice";
                return false;
            }
        }
        seen.push_back(name);
        const std::string value(pair.substr(eq + 1));
        double v = 0;
        const bool inRange = ParseNumber(value, v) && v <= key->max && (key->minIncluded ? v >= key->min : v > key->min);
        if (!inRange) {
            error = std::string(key->name) + " must be " + key->what + ", not '" + value + "'";
            return false;
        }
        s.*(key->field) = v;
    }
    out = s;
    return true;
}

std::string AdNetworkSettings::Text() const {
    std::string text;
    for (const Key& k : Keys()) {
        if (!text.empty()) text += ',';
        text += std::string(k.name) + "=" + Number(this->*(k.field));
    }
    return text;
}

}  // namespace platform
