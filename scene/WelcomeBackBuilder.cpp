/*
 * Builds the welcome-back pop-up and points the WelcomeBack component at its window and texts.
 * That component lives on a separate holder, so hiding the window leaves its object active; the
 * window carries a WelcomeBackWindow that points back to it.
 */
#include "scene/WelcomeBackBuilder.h"

#include "game/UI/WelcomeBack.h"
#include "game/UI/WelcomeBackWindow.h"
#include "engine/core/Scene.h"
#include "scene/Palette.h"
#include "scene/UiFactory.h"

namespace scene {

namespace {

using engine::GameObject;

constexpr engine::Vector2 Centre{0.5f, 0.5f};
constexpr engine::Vector2 Top{0.5f, 1};

constexpr const char* RowNames[WelcomeBack::RowCount] = {"MoneyBoost", "SpeedBoost", "CupsBonus", "RushBonus"};

}  // namespace

void WelcomeBackBuilder::Build(GameObject& canvas) {
    GameObject& holder = UiFactory::Object(canvas, "Return", {0, 0}, {0, 0}, {0, 0});
    auto& welcome = holder.AddComponent<WelcomeBack>();

    // A click anywhere on it closes it: the dimmer and the panel are one button.
    GameObject& window = UiFactory::Modal(canvas, WindowName);
    auto& closeAnywhere = window.AddComponent<engine::Button>();
    window.AddComponent<WelcomeBackWindow>().panel = &welcome;
    GameObject& box = UiFactory::Object(window, "Panel", Centre, {0, 40}, {860, 820});
    // Takes no raycasts, so a click on the panel reaches the window behind it, which holds the
    // button.
    UiFactory::AddImage(box, "panel", Palette::Cream);
    UiFactory::Label(box, "Title", "WELCOME BACK", 72, Palette::Espresso, Top, {0, -110}, {640, 100});
    welcome.awayText = &UiFactory::Label(box, "Away", "", 46, Palette::Espresso, Top, {0, -240}, {760, 110});
    float y = -360;
    for (int i = 0; i < WelcomeBack::RowCount; ++i) {
        // y runs through -360, -445, -530 and -615, so the fourth row ends at -655, above the
        // hint's upper edge at -705.
        welcome.rows[static_cast<size_t>(i)] = &UiFactory::Label(box, RowNames[i], "", 40, Palette::DarkGrey, Top, {0, y}, {760, 80});
        y -= 85;
    }
    // Shares the first row's place at -360, so showing it together with that row would overlap the
    // two texts.
    welcome.noneText = &UiFactory::Label(box, "None", "No boost or bonus was running.", 40, Palette::DarkGrey, Top, {0, -360}, {760, 80});
    UiFactory::Label(box, "Hint", "Click to continue", 40, Palette::Caramel, Top, {0, -740}, {600, 70});
    window.SetActive(false);
    welcome.window = &window;
    UiFactory::Bind(closeAnywhere, welcome, &WelcomeBack::Close);
}

}  // namespace scene
