#pragma once
#include <string>

// The short money text every amount on screen goes through: whole dollars up to 100,000, then
// thousands, millions or billions with two decimals and a one-letter suffix.
class DigitFormat {
public:
    // "$12,345", "$123.46k", "$2.50m", "$1,000.00b". Negative amounts (never money, but a caller
    // may pass one) keep the whole-dollar form with a leading minus: "-$5". NaN shows "$0";
    // +infinity shows "∞b" and amounts below the 32-bit range "-$2,147,483,648".
    static std::string Short(double number);
};
