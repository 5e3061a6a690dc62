/*
 * Ties the boosts to their scene, with a static's address as key.
 */
#include "game/State/TimedBoosts.h"

#include <memory>

#include "engine/core/Scene.h"

TimedBoosts& TimedBoosts::Of(engine::Scene& scene) {
    static const char key = 0;
    return scene.Local<TimedBoosts>(&key, [] { return std::make_shared<TimedBoosts>(); });
}
