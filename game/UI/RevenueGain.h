#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}
struct StageState;

// The label where a machine shows the revenue of its last cup.
class RevenueGain : public engine::ComponentOf<RevenueGain> {
public:
    engine::Handle<engine::Text> text;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnCupPaid(int64_t revenue);

    StageState* stage_ = nullptr;   // its machine's, once subscribed
};
