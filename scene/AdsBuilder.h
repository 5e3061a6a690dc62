#pragma once
#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scene {

// The advert parts of the scene: the advert manager's own object, the HUD's "x3" money button and
// a locked stage's advert unlock button.
class AdsBuilder {
public:
    // The manager on an object of its own at the root, and the money button in the HUD.
    static void Build(engine::Scene& scene, engine::GameObject& hud, const std::string& revenueUrl);
    // The advert unlock button of a stage's lock part, where its level unlock button stands (the
    // lock shows one or the other, never both).
    static engine::GameObject& StageButton(engine::GameObject& lockPart);
};

}  // namespace scene
