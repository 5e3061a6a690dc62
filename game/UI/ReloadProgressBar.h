#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}
class CoffeeMachine;

// A machine's reload progress, copied into its bar every frame.
class ReloadProgressBar : public engine::ComponentOf<ReloadProgressBar> {
public:
    engine::Handle<CoffeeMachine> coffeeMachine;
    engine::Handle<engine::Image> progressBar;

    void Start() override;
    void Update() override;
};
