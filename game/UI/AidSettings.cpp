#include "game/UI/AidSettings.h"

#include <nlohmann/json.hpp>

#include "game/Settings/BatterySaver.h"

void AidSettings::Start() { Redraw(); }

void AidSettings::ToggleSaver() {
    BatterySaver::Set(!BatterySaver::On());
    Redraw();
}

void AidSettings::Redraw() {
    const bool saver = BatterySaver::On();
    if (engine::GameObject* on = saverButtons.ActiveButton.Get()) on->SetActive(saver);
    if (engine::GameObject* off = saverButtons.InactiveButton.Get()) off->SetActive(!saver);
}

void AidSettings::AddDumpFields(nlohmann::json& entry) const {
    if (entry.contains("aids")) return;
    entry["aids"] = {{"batterySaver", BatterySaver::On()}};
}
