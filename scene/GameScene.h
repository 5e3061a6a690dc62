#pragma once
#include <string>

namespace engine {
class Backend;
class Scene;
}  // namespace engine

namespace scene {

struct GameSceneOptions {
    engine::Backend* backend = nullptr;   // window size and drawing; null in tests
    std::string assetDir;
};

// Builds the game's scene: the game controller at the root with the HUD and the factory floor.
void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options);

}  // namespace scene
