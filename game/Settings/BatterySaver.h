#pragma once

// The battery saver switch of the settings, kept in the store ("BatterySaver": 1 is on, anything
// else off, absent is off). The host reads it to pace the window's frames; the game's pace by the
// clock stays as it is.
class BatterySaver {
public:
    static constexpr const char* Key = "BatterySaver";
    static bool On();
    // Saves the store at once, as the other switches do.
    static void Set(bool on);
};
