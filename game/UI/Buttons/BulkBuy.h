#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Button;
}
class CoffeeMachine;

// Buys many of one upgrade, each through the button's own click (its price, its events, its save):
// a press held still repeats the click after FirstRepeat seconds, then faster, up to ten a second,
// while the button stays clickable. A press held LongPress seconds is a long press: it shows the
// button's tip (UpgradeTip), and its release is no click, so looking buys nothing; only the
// repeats buy. Shift-click buys up to ShiftCount, Ctrl-click as many as the
// money pays for. Added after the button on its object, so its click handler runs after the
// button's own single purchase.
class BulkBuy : public engine::ComponentOf<BulkBuy>,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler,
                public engine::IPointerClickHandler {
public:
    static constexpr float LongPress = 0.3f;
    static constexpr float FirstRepeat = 0.4f;
    static constexpr float SlowestRepeat = 0.25f;
    static constexpr float FastestRepeat = 0.1f;
    static constexpr int ShiftCount = 10;
    // A reload upgrade has no cap: a Ctrl-click stops here at the latest.
    static constexpr int CtrlLimit = 10000;

    // The press has been held this long (unscaled seconds); 0 when not pressed.
    float HeldSeconds() const { return holding_ ? held_ : 0; }
    // The current press has been held for a long press.
    bool LongPressed() const { return holding_ && held_ >= LongPress; }
    // Purchases the current hold has repeated.
    int Repeats() const { return repeats_; }

    void OnDisable() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    // One click of the button; true when it bought a level.
    bool BuyOnce();
    // More purchases after the button's own, while they succeed.
    void BuyMore(int count);
    int64_t LevelSum() const;

    bool holding_ = false;
    float held_ = 0;
    float nextAt_ = 0;
    float interval_ = 0;
    int repeats_ = 0;
};
