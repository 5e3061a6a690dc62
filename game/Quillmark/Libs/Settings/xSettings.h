#pragma once
#include <functional>

#include "game/Quillmark/Libs/Settings/SettingsButtonPreset.h"

namespace Quillmark::Modules::Settings {

// The sound and vibration switches, kept in the store ("SoundOn", "VibroOn": 1 is on, anything
// else off, absent is on) and shown on a pair of objects each. The presets and the callback belong
// to the running scene. The setters change the store in memory; the host saves it.
class xSettings {
public:
    static SettingsButtonPreset SoundButtons();
    static SettingsButtonPreset VibroButtons();
    // Run after every toggle; may be empty.
    static std::function<void()> OnSettingsChange();

    static bool SoundsOn();
    static void SetSoundsOn(bool on);
    static bool VibroOn();
    static void SetVibroOn(bool on);

    // Keeps both presets and the callback (replacing earlier ones), then Redraw().
    static void Lauch(SettingsButtonPreset SoundButtons, SettingsButtonPreset VibroButtons,
                      std::function<void()> Callback);
    // Each switch's "on" object shown exactly while it is on, its "off" object while it is off.
    // A preset object that is gone (or was never set) is skipped.
    static void Redraw();
    // Sounds toggles the sound switch; any other value toggles vibration. Then the callback, then
    // Redraw().
    static void Change(SettingsButtonType Type);
};

}  // namespace Quillmark::Modules::Settings
