#pragma once

namespace engine {
class GameObject;
}

namespace scene {

// The player's statistics: the counting object ("Stats" on the canvas), the "Statistics" entry of
// the settings pop-up and the modal panel it opens.
class StatsBuilder {
public:
    static constexpr const char* CounterName = "Stats";
    static constexpr const char* WindowName = "Statistics";
    // The entry goes into the settings panel at `entryY` from its top.
    static void Build(engine::GameObject& canvas, engine::GameObject& settingsPanel, float entryY);
};

}  // namespace scene
