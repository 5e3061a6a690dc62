#pragma once

namespace engine {
class GameObject;
}

namespace scene {

// The upgrade buttons' tip: Canvas/UpgradeTip, over the floor and the HUD, with the income meter it
// reads; its Panel (the tip, shown while the pointer rests on an upgrade button) holds the
// Improvement and Affordable lines. Nothing of it takes clicks.
class UpgradeTipBuilder {
public:
    static void Build(engine::GameObject& canvas);
};

}  // namespace scene
