#pragma once
#include <cstdint>

#include "game/Model/ResourceTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

// The label where a machine shows the revenue of its last cup.
class RevenueGain : public engine::ComponentOf<RevenueGain> {
public:
    engine::Handle<engine::Text> text;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnCupPaid(ResourceTypes stage, int64_t revenue);

    ResourceTypes stage_ = ResourceTypes::Resource1;
    bool subscribed_ = false;
};
