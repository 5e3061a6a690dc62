/*
 * Looks the stages up in the scene by the key's address.
 */
#include "game/State/Stages.h"

#include <memory>

#include "engine/core/Scene.h"

Stages& Stages::Of(engine::Scene& scene) {
    static const char key = 0;
    return scene.Local<Stages>(&key, [] { return std::make_shared<Stages>(); });
}
