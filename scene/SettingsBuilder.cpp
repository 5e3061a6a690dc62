/*
 * Builds the gear button, the settings pop-up and the template of the rate dialog. The controllers
 * SettingsMenu, RateOffer and AidSettings sit on the gear, which stays active, while the window
 * they serve is switched off until it is opened. Switches are made first and hand their two looks
 * to a preset inside a controller; the clicks are bound at the end. The panel has an optional row
 * for save export and import, and its height and CLOSE button move to fit it.
 */
#include "scene/SettingsBuilder.h"

#include <string>

#include "game/Quillmark/Libs/RateUs/RateDialog.h"
#include "game/UI/AidSettings.h"
#include "game/UI/RateOffer.h"
#include "game/UI/SaveTransferSettings.h"
#include "game/UI/SettingsMenu.h"
#include "game/UI/SettingsWindow.h"
#include "engine/core/Scene.h"
#include "engine/services/SaveTransfer.h"
#include "scene/Palette.h"
#include "scene/StatsBuilder.h"
#include "scene/UiFactory.h"

namespace scene {

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr engine::Vector2 Centre{0.5f, 0.5f};
constexpr engine::Vector2 Top{0.5f, 1};
// The export and import row, only where the host can hand files over: the panel grows down by it.
constexpr float TransferRowHeight = 170;

// One switch: a label at the left, a pill at the right that shows "ON" or "OFF".
engine::Button& Switch(GameObject& panel, std::string name, std::string caption, float y,
                       Quillmark::Modules::Settings::SettingsButtonPreset& preset) {
    GameObject& row = UiFactory::Object(panel, std::move(name), Top, {0, y}, {720, 140});
    UiFactory::Label(row, "Caption", std::move(caption), 60, Palette::Espresso, {0, 0.5f}, {190, 0}, {380, 100},
          TextAnchor::MiddleLeft);
    GameObject& pill = UiFactory::Object(row, "Switch", {1, 0.5f}, {-130, 0}, {260, 120});
    // The clear image on the pill takes the clicks, so the button works the same whichever of its
    // two children is showing.
    UiFactory::AddImage(pill, "", Palette::Clear, true);
    auto& button = pill.AddComponent<engine::Button>();
    GameObject& on = UiFactory::Fill(pill, "On");
    UiFactory::AddImage(on, "button", Palette::Mint);
    UiFactory::Label(on, "Label", "ON", 52, Palette::White, Centre, {0, 4}, {220, 90});
    GameObject& off = UiFactory::Fill(pill, "Off");
    UiFactory::AddImage(off, "button", Palette::Grey);
    UiFactory::Label(off, "Label", "OFF", 52, Palette::White, Centre, {0, 4}, {220, 90});
    // The switch starts out showing ON. The preset receives both children and is a member of the
    // caller's controller, so that controller decides later which one is visible.
    off.SetActive(false);
    preset.ActiveButton = &on;
    preset.InactiveButton = &off;
    return button;
}

}  // namespace

void SettingsBuilder::Build(GameObject& hud) {
    RegisterRateDialog();
    // The window must be a child of the canvas, not of the HUD strip, so hud needs a parent by
    // now; a HUD without one would be a null dereference here.
    GameObject& canvas = *hud.parent();

    // In the top row between the money and the level: both grow towards it, and neither reaches it
    // at the widest figures the game shows.
    GameObject& gear = UiFactory::Object(hud, "SettingsButton", {1, 1}, {-430, -84}, {112, 112});
    UiFactory::AddImage(gear, "settings_gear", Palette::White, true);
    auto& gearButton = gear.AddComponent<engine::Button>();
    auto& menu = gear.AddComponent<SettingsMenu>();
    auto& offer = gear.AddComponent<RateOffer>();
    menu.rateOffer = &offer;

    GameObject& window = UiFactory::Modal(canvas, WindowName);
    window.AddComponent<SettingsWindow>().menu = &menu;
    // Whether the host can transfer saves is asked once, while building. The panel then grows only
    // downwards: 1480 high at 40 has its top at 40 + 740 = 780, and 1650 high at -45 has it at -45
    // + 825 = 780, so the rows above keep their places.
    const float transfer = engine::SaveTransfer::Current() ? TransferRowHeight : 0;
    GameObject& panel = UiFactory::Object(window, "Panel", Centre, {0, 40 - transfer / 2}, {860, 1480 + transfer});
    UiFactory::AddImage(panel, "panel", Palette::Cream, true);
    UiFactory::Label(panel, "Title", "SETTINGS", 72, Palette::Espresso, Top, {0, -110}, {600, 100});
    auto& closeButton = UiFactory::CloseCross(panel);

    // Each switch fills a preset of the controller that its click is bound to below: sound and
    // vibration belong to menu, the battery saver to aids. Rows step down by 170, from -290 to the
    // text size row at -800.
    auto& sound = Switch(panel, "Sound", "Sound", -290, menu.soundButtons);
    auto& vibro = Switch(panel, "Vibration", "Vibration", -460, menu.vibroButtons);
    auto& aids = gear.AddComponent<AidSettings>();
    auto& saver = Switch(panel, "BatterySaver", "Battery saver", -630, aids.saverButtons);
    GameObject& sizeRow = UiFactory::Object(panel, "TextSize", Top, {0, -800}, {720, 140});
    UiFactory::Label(sizeRow, "Caption", "Text size", 60, Palette::Espresso, {0, 0.5f}, {190, 0}, {380, 100},
                     TextAnchor::MiddleLeft);
    GameObject& sizePill = UiFactory::Object(sizeRow, "Button", {1, 0.5f}, {-130, 0}, {260, 120});
    UiFactory::AddImage(sizePill, "button", Palette::Caramel, true);
    auto& sizeButton = sizePill.AddComponent<engine::Button>();
    aids.textSizeLabel = &UiFactory::Label(sizePill, "Label", "100 %", 52, Palette::White, Centre, {0, 4}, {220, 90});
    auto& rate = UiFactory::WideButton(panel, "Rate", "RATE THE GAME", Palette::Caramel, {0, -990});
    // Without the transfer row CLOSE stands at -1340. With it CLOSE moves down to -1510 and the
    // row takes the place at -1340.
    auto& done = UiFactory::WideButton(panel, "Done", "CLOSE", Palette::Espresso, {0, -1340 - transfer});
    if (transfer > 0) {
        GameObject& row = UiFactory::Object(panel, "SaveTransfer", Top, {0, -1340}, {720, 130});
        auto& saves = row.AddComponent<SaveTransferSettings>();
        // Two buttons of 350 centred at -185 and 185 cover -360 to 360, the full 720 of the row,
        // with a gap of 20 between them.
        const engine::Vector2 half{350, 130};
        auto& exportButton = UiFactory::WideButton(row, "Export", "EXPORT SAVE", Palette::Caramel, {-185, -65}, half);
        auto& importButton = UiFactory::WideButton(row, "Import", "IMPORT SAVE", Palette::Caramel, {185, -65}, half);
        UiFactory::Bind(exportButton, saves, &SaveTransferSettings::ExportSave);
        UiFactory::Bind(importButton, saves, &SaveTransferSettings::ImportSave);
    }
    window.SetActive(false);
    menu.window = &window;
    // The offset -1165 is midway between the rate button at -990 and the slot at -1340, 175 from
    // each; moving either neighbour means moving this too.
    StatsBuilder::Build(canvas, panel, -1165);

    UiFactory::Bind(gearButton, menu, &SettingsMenu::Open);
    UiFactory::Bind(closeButton, menu, &SettingsMenu::Close);
    UiFactory::Bind(done, menu, &SettingsMenu::Close);
    UiFactory::Bind(sound, menu, &SettingsMenu::ToggleSound);
    UiFactory::Bind(vibro, menu, &SettingsMenu::ToggleVibro);
    UiFactory::Bind(rate, menu, &SettingsMenu::Rate);
    UiFactory::Bind(saver, aids, &AidSettings::ToggleSaver);
    UiFactory::Bind(sizeButton, aids, &AidSettings::NextTextSize);
}

// Builds the dialog as a template outside the scene and registers it under the path RateDialog
// declares. Build calls this first, so the template is in place before the settings menu and its
// rate offer exist.
void SettingsBuilder::RegisterRateDialog() {
    using Quillmark::RateUs::RateDialog;
    auto root = engine::Scene::CreateTemplate("RateDialog");
    root->transform().Stretch();
    UiFactory::AddImage(*root, "", UiFactory::ModalDim, true);
    root->AddComponent<RateDialog>();
    GameObject& panel = UiFactory::Object(*root, "Panel", Centre, {0, 0}, {900, 900});
    UiFactory::AddImage(panel, "panel", Palette::Cream, true);
    UiFactory::Label(panel, "Title", "", 68, Palette::Espresso, Top, {0, -110}, {800, 100});
    UiFactory::Label(panel, "Message", "", 46, Palette::DarkGrey, Top, {0, -260}, {780, 150});
    // The buttons' paths are the dialog's: it binds them when it wakes.
    UiFactory::WideButton(panel, "Rate", "", Palette::Mint, {0, -450});
    // Renaming Rate, Later or Decline, or nesting them deeper, would change the paths the dialog
    // looks up.
    UiFactory::WideButton(panel, "Later", "", Palette::Caramel, {0, -610});
    UiFactory::WideButton(panel, "Decline", "", Palette::Grey, {0, -770});
    // Ownership of the template passes to the resources here, so this must stay the last step:
    // root is empty afterwards.
    engine::Resources::Register(RateDialog::TemplatePath, std::move(root));
}

}  // namespace scene
