/*
 * Builds the advert as a tree of objects under a dimmer that fills the canvas, then keeps just two
 * things up to date: the countdown text and whether it has been closed. The close button and
 * Escape both end in Close. Build leaves onClose empty, so the caller sets it on the overlay it
 * gets back; a close before that is used up without telling anyone.
 */
#include "platform/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace platform {

namespace {

// Both anchors are the same point, so size is the object's real size and position is the offset of
// its centre from that point of the parent. The title, at {0, -80} from the top and 90 high, spans
// 35 to 125 units below the panel's top.
engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vector2 anchor, engine::Vector2 position,
                          engine::Vector2 size) {
    engine::GameObject& o = engine::Scene::CreateChild(parent, name);
    auto& t = o.transform();
    t.anchorMin = anchor;
    t.anchorMax = anchor;
    t.pivot = {0.5f, 0.5f};
    t.anchoredPosition = position;
    t.sizeDelta = size;
    return o;
}

engine::Text& Label(engine::GameObject& o, const char* text, float size, engine::Color color, engine::TextAnchor alignment) {
    auto& label = o.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetColor(color);
    label.fontSize = size;
    label.alignment = alignment;
    return label;
}

}  // namespace

AdOverlay& AdOverlay::Build(engine::GameObject& canvas, const AdLook& look) {
    engine::GameObject& root = engine::Scene::CreateChild(canvas, Name);
    root.transform().Stretch();
    // The dimmer has to come after the canvas's other children to cover them and take their
    // clicks.
    root.SetAsLastSibling();
    auto& dimmer = root.AddComponent<engine::Image>();
    dimmer.color = look.shade;
    dimmer.raycastTarget = true;   // nothing under the advert can be clicked while it shows

    engine::GameObject& panel = Child(root, "Panel", {0.5f, 0.5f}, {0, -40}, {920, 1560});
    auto& art = panel.AddComponent<engine::Image>();
    art.sprite = "ad_house";
    art.raycastTarget = false;
    // Places in the art's own units (the panel is drawn at the picture's size).
    engine::GameObject& title = Child(panel, "Title", {0.5f, 1}, {0, -80}, {840, 90});
    Label(title, "CREMA WORKS", 72, look.dark, engine::TextAnchor::MiddleCenter);
    engine::GameObject& tagline = Child(panel, "Tagline", {0.5f, 1}, {0, -1150}, {840, 70});
    Label(tagline, "Pour, upgrade, repeat", 48, look.dark, engine::TextAnchor::MiddleCenter);
    engine::GameObject& play = Child(panel, "Play", {0.5f, 0}, {0, 175}, {500, 100});
    Label(play, "PLAY FREE", 52, look.light, engine::TextAnchor::MiddleCenter);

    engine::GameObject& countdown = Child(root, "Countdown", {0, 1}, {300, -110}, {480, 90});
    auto& overlay = root.AddComponent<AdOverlay>();
    overlay.countdown_ = &Label(countdown, "", 48, look.light, engine::TextAnchor::MiddleLeft);

    engine::GameObject& close = Child(root, "Close", {1, 1}, {-110, -110}, {130, 130});
    auto& closeBack = close.AddComponent<engine::Image>();
    closeBack.sprite = "button_round";
    closeBack.color = look.accent;
    closeBack.raycastTarget = true;
    // The listener keeps a handle instead of the reference and checks it at each click before it
    // uses the overlay.
    engine::Handle<AdOverlay> self(&overlay);
    close.AddComponent<engine::Button>().onClick.AddListener([self] {
        if (AdOverlay* o = self.Get()) o->Close();
    });
    engine::GameObject& cross = Child(close, "Label", {0.5f, 0.5f}, {0, 0}, {130, 130});
    Label(cross, "X", 64, look.light, engine::TextAnchor::MiddleCenter);
    return overlay;
}

void AdOverlay::ShowSecondsLeft(double seconds) {
    // Rounding up keeps a second on show until it has fully passed: 4.2 reads 5, and 0 appears
    // only when no time is left. Negative times count as 0.
    const int whole = static_cast<int>(std::ceil(std::max(0.0, seconds)));
    // The text is set only when the whole number changes, so this can be called every frame.
    // shownSeconds_ starts at -1, which no time gives, so the first call writes even a 0.
    if (whole == shownSeconds_ || !countdown_) return;
    shownSeconds_ = whole;
    countdown_->SetText("Reward in " + std::to_string(whole) + " s");
}

void AdOverlay::ShowRewardEarned() {
    // shownSeconds_ stays as it was: a later ShowSecondsLeft with the same whole number keeps this
    // text, and one with another number replaces it.
    if (countdown_) countdown_->SetText("Reward earned");
}

void AdOverlay::Close() {
    if (closed_) return;
    // Set before the callback runs, so a Close made from inside onClose returns at once.
    closed_ = true;
    if (onClose) onClose();
}

}  // namespace platform
