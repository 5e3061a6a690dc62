#pragma once
#include <cstdint>

// The text size of the settings, in percent of each label's own size: 100, 125 or 150, kept in
// the store ("TextSize"; anything else reads as 100, with a log line).
class TextSize {
public:
    static constexpr const char* Key = "TextSize";
    static int32_t Percent();
    // The next size after this one, 150 going back to 100.
    static int32_t Next(int32_t percent);
    // Saves the store at once.
    static void Set(int32_t percent);
};
