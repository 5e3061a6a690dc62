#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

// The HUD's money label, redrawn every frame: some changes of money raise no event.
class MoneyCounter : public engine::ComponentOf<MoneyCounter> {
public:
    engine::Handle<engine::Text> moneyCounter;

    void Start() override;
    void Update() override;
};
