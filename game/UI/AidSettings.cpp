/*
 * Shows and changes two stored settings. Both click handlers write to BatterySaver or TextSize and
 * then call Redraw, which reads both values back, so the rows show what was stored and not what
 * was asked for.
 */
#include "game/UI/AidSettings.h"

#include <nlohmann/json.hpp>

#include "game/Settings/BatterySaver.h"
#include "game/Settings/TextSize.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

void AidSettings::Start() { Redraw(); }

void AidSettings::ToggleSaver() {
    BatterySaver::Set(!BatterySaver::On());
    Redraw();
}

void AidSettings::NextTextSize() {
    TextSize::Set(TextSize::Next(TextSize::Percent()));
    Redraw();
}

void AidSettings::Redraw() {
    const int32_t percent = TextSize::Percent();
    if (engine::Text* t = textSizeLabel.Get()) t->SetText(std::to_string(percent) + " %");
    if (const engine::Scene* s = scene()) {
        // The canvas takes a factor: 125 percent becomes a textScale of 1.25.
        if (engine::Canvas* canvas = s->FindObjectOfType<engine::Canvas>()) canvas->textScale = static_cast<float>(percent) / 100.0f;
    }
    const bool saver = BatterySaver::On();
    if (engine::GameObject* on = saverButtons.ActiveButton.Get()) on->SetActive(saver);
    if (engine::GameObject* off = saverButtons.InactiveButton.Get()) off->SetActive(!saver);
}

void AidSettings::AddDumpFields(nlohmann::json& entry) const {
    // An entry that already has the field keeps it.
    if (entry.contains("aids")) return;
    entry["aids"] = {{"batterySaver", BatterySaver::On()}, {"textSize", TextSize::Percent()}};
}
