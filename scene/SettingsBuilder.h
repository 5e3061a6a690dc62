#pragma once

namespace engine {
class GameObject;
}

namespace scene {

// The settings button in the HUD's top row, the settings pop-up it opens (sound and vibration
// switches, the rate prompt, the save export and import where the host has them, a close control)
// and the rate prompt's dialog template.
class SettingsBuilder {
public:
    static constexpr const char* WindowName = "Settings";
    static void Build(engine::GameObject& hud);
    // The template of the kit's rate dialog, in the same look.
    static void RegisterRateDialog();
};

}  // namespace scene
