/*
 * Hands out the scene's counters, whose vectors are empty when first made.
 */
#include "game/State/UnlockAdverts.h"

#include <memory>

#include "engine/core/Scene.h"

UnlockAdverts& UnlockAdverts::Of(engine::Scene& scene) {
    static const char key = 0;
    return scene.Local<UnlockAdverts>(&key, [] { return std::make_shared<UnlockAdverts>(); });
}
