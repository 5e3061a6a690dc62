/*
 * Builds a root carrying the income meter and the tip component, then a hidden panel with two text
 * lines, and points the tip at the meter, the panel and both lines.
 */
#include "scene/UpgradeTipBuilder.h"

#include "game/Stats/IncomeMeter.h"
#include "game/UI/UpgradeTip.h"
#include "scene/Palette.h"
#include "scene/UiFactory.h"

namespace scene {

void UpgradeTipBuilder::Build(engine::GameObject& canvas) {
    engine::GameObject& root = UiFactory::Fill(canvas, "UpgradeTip");
    auto& meter = root.AddComponent<IncomeMeter>();
    auto& tip = root.AddComponent<UpgradeTip>();

    engine::GameObject& panel = UiFactory::Object(root, "Panel", {0, 0}, {0, 0}, {UpgradeTip::Width, UpgradeTip::TwoLines});
    // Replaces the centre pivot set by Object with the bottom middle, so the panel is placed by
    // its lower edge and a greater height grows it upwards.
    panel.transform().pivot = {0.5f, 0};
    UiFactory::AddImage(panel, "button", {Palette::Espresso.r, Palette::Espresso.g, Palette::Espresso.b, 0.94f});
    constexpr float inner = UpgradeTip::Width - 40;
    tip.improvement = &UiFactory::Label(panel, "Improvement", "", 34, Palette::Cream, {0.5f, 1}, {0, -40}, {inner, 52});
    tip.affordable = &UiFactory::Label(panel, "Affordable", "", 30, Palette::Caramel, {0.5f, 0}, {0, 36}, {inner, 46});
    tip.panel = &panel;
    tip.income = &meter;
    panel.SetActive(false);
}

}  // namespace scene
