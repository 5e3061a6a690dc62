/*
 * Logs game-service calls made on an object that belongs to the running scene; Launch is just a
 * Login.
 */
#include "game/Quillmark/Libs/GameServices/xGameServices.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/services/Log.h"

namespace Quillmark::GameServices {

namespace {

// Its address, not its value, is the key of the instance in the scene.
const int instanceKey = 0;

}  // namespace

xGameServices& xGameServices::Instance() {
    engine::Scene* scene = engine::Scene::Current();
    // Without a scene there is nowhere to keep the instance, so callers must wait for one. Ask
    // again after a scene change rather than holding the reference.
    if (!scene) throw std::logic_error("xGameServices: no running scene");
    return scene->Local<xGameServices>(&instanceKey, [] { return std::make_shared<xGameServices>(); });
}

void xGameServices::Launch() { Login(); }

void xGameServices::Login() { engine::Log::Info("GameServices: Login"); }

// The result is not read, and userAuntificated keeps its value.
void xGameServices::SignInCallback(bool) { engine::Log::Info("GameServices: SignInCallback"); }

void xGameServices::SendScores(int32_t Score, const std::string& GoogleLeaderboard, const std::string& AppleLeaderboard) {
    engine::Log::Info("GameServices: Send data to board: " + std::to_string(Score) + ", to " + GoogleLeaderboard +
                      " or " + AppleLeaderboard);
}

void xGameServices::ShowLeaderboard() { engine::Log::Info("GameServices: ShowLeaderboard"); }

}  // namespace Quillmark::GameServices
