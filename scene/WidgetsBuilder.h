#pragma once
#include <string>

namespace engine {
class GameObject;
}

namespace scene {

// The pop-ups (level-up, bonus cup and the stage-unlock panel) under their controller, and the
// cross-promotion widget in the level-up pop-up. Built last on the canvas, so a pop-up is drawn over everything and its
// dimmer takes the clicks meant for what lies under it.
class WidgetsBuilder {
public:
    // Kept clear at the bottom of the canvas for the advert banner.
    static constexpr float BottomStrip = 160;
    // servicesUrl: the cross-promotion window's server; empty keeps it quiet.
    static engine::GameObject& Build(engine::GameObject& canvas, const std::string& servicesUrl = "");
};

}  // namespace scene
