/*
 * Fetches the scene's wallet; a new one starts at all zeros.
 */
#include "game/State/Wallet.h"

#include <memory>

#include "engine/core/Scene.h"

Wallet& Wallet::Of(engine::Scene& scene) {
    static const char key = 0;
    return scene.Local<Wallet>(&key, [] { return std::make_shared<Wallet>(); });
}
