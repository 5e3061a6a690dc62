#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}
class CoffeeMachine;
struct StageState;

// A machine's reload on the floor: its progress copied into the bar every frame, and the stage's
// reload icon shown while it runs.
class ReloadProgressBar : public engine::ComponentOf<ReloadProgressBar> {
public:
    engine::Handle<CoffeeMachine> coffeeMachine;
    engine::Handle<engine::Image> progressBar;
    engine::Handle<engine::GameObject> reloadIcon;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnReloadChanged(bool reloading);

    StageState* stage_ = nullptr;   // its machine's, once subscribed
};
