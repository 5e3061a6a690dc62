#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}
class CoffeeMachineButton;
class IncomeMeter;

// A small tip at the upgrade button the pointer rests on: what the next level improves ("Revenue
// per cup: $12 → $14") and, while the price is more than the money, when the current income pays
// for it ("Affordable in about 0:42"; nothing while there is no income). A mouse shows it by
// hovering, at once; a finger, which cannot hover, by a long press (BulkBuy::LongPress), whose
// release buys nothing. A press keeps the tip it started with; a drag hides it. The panel stands
// above the button (below it where the canvas ends), inside the canvas, clear of the button's
// price. It only reads the button, the money and the income.
class UpgradeTip : public engine::ComponentOf<UpgradeTip> {
public:
    static constexpr float Width = 600;
    static constexpr float OneLine = 80;
    static constexpr float TwoLines = 136;
    static constexpr float Gap = 12;      // between the button and the tip
    static constexpr float Margin = 10;   // from the canvas's edges

    engine::Handle<engine::GameObject> panel;
    engine::Handle<engine::Text> improvement;
    engine::Handle<engine::Text> affordable;
    engine::Handle<IncomeMeter> income;

    void LateUpdate() override;

    // "0:42", "12:05", "1:02:03"; whole seconds rounded up; "100+ hours" past 99:59:59.
    static std::string Duration(double seconds);

private:
    // The upgrade button whose tip shows now, or null.
    CoffeeMachineButton* Pointed() const;
    void Show(CoffeeMachineButton& button);
    void Hide();

    engine::Handle<CoffeeMachineButton> shown_;
};
