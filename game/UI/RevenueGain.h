#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

// The label where a machine shows the revenue of its last cup.
class RevenueGain : public engine::ComponentOf<RevenueGain> {
public:
    engine::Handle<engine::Text> text;

    void Start() override;
};
