#pragma once
#include <cstdint>

#include "game/Quillmark/Libs/Device/VibroType.h"

namespace Quillmark::Device {

// Vibrates the phone through the host's vibrator, while allowed. The switch starts off with every
// run of the scene; the caller copies the settings' vibration switch into it.
class xVibration {
public:
    static bool VibroOn();
    static void SetVibroOn(bool on);
    static bool HasHaptic() { return true; }

    static void Vibrate(int64_t milliseconds);
    // The vibrator's own length.
    static void Vibrate();
    // Light 35 ms, Medium 45 ms, Heavy 60 ms; another value does nothing.
    static void Vibrate(VibroType Type);
};

}  // namespace Quillmark::Device
