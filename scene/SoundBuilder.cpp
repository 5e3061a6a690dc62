/*
 * Puts a SoundEffects component on a root object of its own, outside the canvas.
 */
#include "scene/SoundBuilder.h"

#include "game/Sound/SoundEffects.h"
#include "engine/core/Scene.h"

namespace scene {

void SoundBuilder::Build(engine::Scene& scene) { scene.CreateObject("SoundEffects").AddComponent<SoundEffects>(); }

}  // namespace scene
