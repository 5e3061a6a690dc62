/*
 * Points the player to an unlock button that is clickable but not fully in view. Start collects
 * the buttons once; after that each LateUpdate takes the first ready one, compares its world
 * rectangle with the view's, and shows or hides the chip. A click scrolls the floor and then runs
 * the same judgement again.
 */
#include "game/UI/StageReadyChip.h"

#include <string>

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/UI/Buttons/UnlockStageButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

engine::Rect WorldRect(const engine::GameObject& o) { return engine::RectGeometry::Of(o.transform()).world; }

engine::GameObject* ViewOf(engine::ScrollRect& scroll) {
    return scroll.viewport ? scroll.viewport.Get() : &scroll.gameObject();
}

}  // namespace

void StageReadyChip::Start() {
    if (scroll && scroll->content) {
        // Inactive buttons are collected too: the list is built only here, and Ready tests
        // activity on each call.
        for (UnlockStageButton* u : scroll->content->GetComponentsInChildren<UnlockStageButton>(true)) unlocks_.emplace_back(u);
    }
    Hide();
}

UnlockStageButton* StageReadyChip::Ready() const {
    for (const auto& h : unlocks_) {
        UnlockStageButton* u = h.Get();
        if (!u || !u->gameObject().activeInHierarchy()) continue;
        const auto* button = u->gameObject().GetComponent<engine::Button>();
        if (button && button->interactable()) return u;
    }
    return nullptr;
}

// After the scroll view's Update: the chip judges where the content stands this frame.
void StageReadyChip::LateUpdate() {
    UnlockStageButton* ready = scroll ? Ready() : nullptr;
    if (!ready) return Hide();
    const engine::Rect view = WorldRect(*ViewOf(*scroll));
    const engine::Rect r = WorldRect(ready->gameObject());
    // Both edges must be inside, so a button cut by the view's edge still counts as out of sight.
    if (r.y >= view.y && r.yMax() <= view.yMax()) return Hide();
    const CoffeeMachine* machine = ready->gameObject().GetComponentInParent<CoffeeMachine>();
    // The label counts from 1: resource type 0 reads as stage 1. A 0 here means no machine was
    // found above the button.
    const int stage = machine ? static_cast<int>(machine->resourceType) + 1 : 0;
    Show(stage, r.y < view.y);
}

void StageReadyChip::Show(int stage, bool below) {
    if (!chip) return;
    // LateUpdate asks for the chip every frame; layout and text are redone only when the stage or
    // side changes or the chip was hidden.
    if (chip->activeSelf() && stage == shownStage_ && below == shownBelow_) return;
    shownStage_ = stage;
    shownBelow_ = below;
    auto& t = chip->transform();
    const float edge = below ? 0.0f : 1.0f;
    t.anchorMin = {0.5f, edge};
    t.anchorMax = {0.5f, edge};
    t.pivot = {0.5f, edge};
    t.anchoredPosition = {0, below ? 16.0f : -16.0f};
    if (label) label->SetText("STAGE " + std::to_string(stage) + " READY " + (below ? "\u25BC" : "\u25B2"));
    chip->SetActive(true);
}

void StageReadyChip::Hide() {
    shownStage_ = 0;
    if (chip && chip->activeSelf()) chip->SetActive(false);
}

void StageReadyChip::ScrollToStage() {
    // Asked afresh, so the click goes to the stage that is ready now, even if the chip was drawn
    // for another.
    UnlockStageButton* ready = Ready();
    if (!ready || !scroll || !scroll->content) return;
    const engine::Rect view = WorldRect(*ViewOf(*scroll));
    const engine::Rect content = WorldRect(*scroll->content);
    const float range = content.height - view.height;
    // Content no taller than the view cannot scroll, and the division below needs a range above
    // zero.
    if (range <= 0) return;
    const engine::Rect r = WorldRect(ready->gameObject());
    // Moving the content up by d shows what lies d lower: the position falls by d over the range.
    const float d = (view.y + view.height * 0.5f) - (r.y + r.height * 0.5f);
    // With a view from 0 to 1000, content 3000 tall and a button centred at -250, d is 750 and the
    // range 2000: the position falls by 0.375.
    scroll->SetVerticalNormalizedPosition(scroll->verticalNormalizedPosition() - d / range);
    LateUpdate();
}
