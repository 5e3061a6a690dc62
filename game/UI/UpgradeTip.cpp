/*
 * Decides in each LateUpdate which upgrade button the tip belongs to, then redraws or hides the
 * panel. Pointed picks the button from the event system's press or hover, Show writes the lines
 * and places the panel, and Hide clears shown_. That handle links the frames: a press on the
 * button whose tip is already up keeps it without waiting for a long press.
 */
#include "game/UI/UpgradeTip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/State/Wallet.h"
#include "game/Stats/IncomeMeter.h"
#include "game/UI/Buttons/BulkBuy.h"
#include "game/UI/Buttons/CoffeeMachineButton.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

std::string UpgradeTip::Duration(double seconds) {
    // A wait past 100 hours is "a long time", whatever its digits.
    if (!(seconds < 360000)) return "100+ hours";
    // Rounding comes before the choice of form: 41.2 reads 0:42, and 3599.5 becomes 3600 and so
    // reads 1:00:00.
    const auto whole = static_cast<int64_t>(std::ceil(std::max(seconds, 0.0)));
    char text[32];
    if (whole < 3600) {
        std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(whole / 60), static_cast<int>(whole % 60));
    } else {
        std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(whole / 3600), static_cast<int>(whole / 60 % 60),
                      static_cast<int>(whole % 60));
    }
    return text;
}

CoffeeMachineButton* UpgradeTip::Pointed() const {
    const engine::EventSystem* events = engine::EventSystem::Current();
    if (!events) return nullptr;
    CoffeeMachineButton* button = nullptr;
    if (events->pressed()) {
        const engine::PointerEventData& pointer = events->pointer();
        // During a press the object first pressed decides, not what lies under the pointer now; a
        // drag or a press on nothing gives no tip.
        if (pointer.dragging || !pointer.pointerPress) return nullptr;
        button = pointer.pointerPress->GetComponentInParent<CoffeeMachineButton>();
        if (!button) return nullptr;
        const BulkBuy* hold = button->GetComponent<BulkBuy>();
        // A new tip needs the long press to have been reached; a quick tap on a button without a
        // tip shows none.
        if (button != shown_.Get() && !(hold && hold->LongPressed())) return nullptr;
    } else if (engine::GameObject* hovered = events->Hovered()) {
        button = hovered->GetComponentInParent<CoffeeMachineButton>();
    }
    // A button not bound to its machine's record has nothing to tell.
    if (!button || !button->isActiveAndEnabled() || !button->coffeeMachine || !button->coffeeMachine->coffeeMachine)
        return nullptr;
    return button;
}

void UpgradeTip::LateUpdate() {
    // Show and Hide use these handles unchecked, so the test has to come before both.
    if (!panel || !improvement || !affordable) return;
    if (CoffeeMachineButton* button = Pointed()) {
        Show(*button);
    } else {
        Hide();
    }
}

void UpgradeTip::Show(CoffeeMachineButton& button) {
    const CoffeeMachineButton::Improvement next = button.NextImprovement();
    improvement->SetText(next.stat + ": " + next.now + (next.top ? " (top level)" : " \u2192 " + next.next));

    std::string when;
    const float money = Wallet::Of(*scene()).money;
    // The money compared as the button compares it: the price in single precision.
    if (!next.top && next.price > 0 && money < static_cast<float>(next.price)) {
        const double perSecond = income ? income->PerSecond() : 0;
        if (perSecond > 0) {
            // A price of 500 with 80 in hand and 10 per second leaves 420 to earn, so the line
            // reads 0:42. The price is rounded to single precision here as in the test above,
            // which keeps the difference positive.
            when = "Affordable in about " +
                   Duration((static_cast<double>(static_cast<float>(next.price)) - static_cast<double>(money)) / perSecond);
        }
    }
    affordable->SetText(when);
    // An empty line is hidden, and the panel shrinks to its one-line height to match.
    affordable->gameObject().SetActive(!when.empty());

    auto& t = panel->transform();
    const float height = when.empty() ? OneLine : TwoLines;
    t.sizeDelta = {Width, height};
    const engine::Rect at = button.gameObject().transform().WorldRect();
    const engine::Rect canvas = gameObject().transform().WorldRect();
    // x is the tip's centre, so half the width is kept clear on each side: a canvas from 0 to 1080
    // allows 310 to 770. std::clamp needs its lower bound not above the upper, so the canvas must
    // be at least 620 wide.
    const float x = std::clamp(at.x + at.width / 2, canvas.x + Margin + Width / 2, canvas.xMax() - Margin - Width / 2);
    float y = at.yMax() + Gap;
    // y is the tip's lower edge. A two-line tip over a button ending at 1800 would start at 1812
    // and reach 1948; on a canvas ending at 1920 that passes the limit of 1910, so it goes below
    // the button.
    if (y + height > canvas.yMax() - Margin) y = at.y - Gap - height;
    t.SetPosition({x, y, 0});
    shown_ = &button;
    panel->SetActive(true);
}

void UpgradeTip::Hide() {
    shown_ = nullptr;
    if (panel->activeSelf()) panel->SetActive(false);
}
