#include "scene/GameScene.h"

#include "engine/core/Scene.h"

namespace scene {

void BuildGameScene(engine::Scene& scene, const GameSceneOptions& /*options*/) {
    scene.CreateObject("GameController");
}

}  // namespace scene
