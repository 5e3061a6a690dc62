#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandlers.h"

class BonusCupMotion;

// The tap control of a bonus cup: a click opens the bonus-cup pop-up for the cup's stage and
// removes the cup, which then pays nothing on its own.
class BonusCoffeeButton : public engine::ComponentOf<BonusCoffeeButton>, public engine::IPointerClickHandler {
public:
    // 0 for a coffee cup, any other value for a cake; the pop-up's variant.
    int32_t TypeBonusCup = 0;
    engine::Handle<BonusCupMotion> coffeeParent;

    void Start() override;
    // Bound to the click on the cup.
    void ShowBonusCoffeeWidget();
    // A template cannot bind a click to its own copies, so each copy takes its clicks itself.
    void OnPointerClick(engine::PointerEventData& eventData) override;
};
