/*
 * Runs the settings pop-up: opening raises and redraws it, and the toggles change switches held in
 * xSettings. Start hands both button pairs and a callback to the kit, and the callback carries the
 * vibration switch over to the device. The dump reads the switches back from xSettings, so no copy
 * is kept here.
 */
#include "game/UI/SettingsMenu.h"

#include <nlohmann/json.hpp>

#include "game/Quillmark/Libs/Device/xVibration.h"
#include "game/Quillmark/Libs/Settings/xSettings.h"
#include "game/UI/RateOffer.h"
#include "engine/services/SoundService.h"

namespace {

using Quillmark::Device::VibroType;
using Quillmark::Device::xVibration;
using Quillmark::Modules::Settings::SettingsButtonType;
using Quillmark::Modules::Settings::xSettings;

void FollowSwitches() {
    // The switch is applied before the buzz, so the buzz obeys the new setting.
    xVibration::SetVibroOn(xSettings::VibroOn());
    xVibration::Vibrate(VibroType::Light);
}

}  // namespace

void SettingsMenu::Start() {
    xSettings::Lauch(soundButtons, vibroButtons, &FollowSwitches);
    // Applies the stored switch directly, because FollowSwitches would also buzz at startup.
    xVibration::SetVibroOn(xSettings::VibroOn());
}

void SettingsMenu::Open() {
    engine::GameObject* w = window.Get();
    if (!w) return;
    // The last child of its parent (the canvas): drawn over the game, first to take clicks and the
    // back key.
    w->SetAsLastSibling();
    w->SetActive(true);
    xSettings::Redraw();
}

void SettingsMenu::Close() {
    if (engine::GameObject* w = window.Get()) w->SetActive(false);
}

void SettingsMenu::ToggleSound() {
    xSettings::Change(SettingsButtonType::Sounds);
    // Switched off: what still rings stops with it.
    if (!xSettings::SoundsOn()) engine::SoundService::Current().StopAll();
}

void SettingsMenu::ToggleVibro() { xSettings::Change(SettingsButtonType::Vibro); }

void SettingsMenu::Rate() {
    Close();
    if (RateOffer* offer = rateOffer.Get()) offer->Show();
}

bool SettingsMenu::IsOpen() const {
    const engine::GameObject* w = window.Get();
    return w && w->activeSelf();
}

void SettingsMenu::AddDumpFields(nlohmann::json& entry) const {
    // An entry that already holds "settings" keeps its value.
    if (entry.contains("settings")) return;
    entry["settings"] = {{"sound", xSettings::SoundsOn()}, {"vibration", xSettings::VibroOn()}, {"open", IsOpen()}};
}
