#pragma once

namespace engine {
class GameObject;
}
class Interface;

namespace scene {

// The HUD's status row (picture, name, the next status filling up), the four bonus offers and the
// status window, wired into the HUD controller.
class StatusBuilder {
public:
    // Names of the ten statuses, lowest first.
    static const char* const Names[10];
    // Row below the money and level bar, of this height, inside the HUD.
    static constexpr float RowHeight = 210;
    static void BuildRow(engine::GameObject& hud, Interface& controller);
    // A pop-up: the last child of the canvas, hidden until a status is announced.
    static void BuildWindow(engine::GameObject& canvas, Interface& controller);
};

}  // namespace scene
