/*
 * Builds a modal window with one line per control from a constant table, and a separate key object
 * that holds a pointer to the window's HelpWindow. The window is assembled first and then switched
 * off, so the game starts with it hidden. Both of its buttons, the cross and CLOSE, end in the
 * same HelpWindow::Close.
 */
#include "scene/HelpBuilder.h"

#include "game/UI/HelpKey.h"
#include "game/UI/HelpWindow.h"
#include "engine/core/Scene.h"
#include "scene/Palette.h"
#include "scene/UiFactory.h"

namespace scene {

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr engine::Vector2 Centre{0.5f, 0.5f};
constexpr engine::Vector2 Top{0.5f, 1};

struct HelpRow {
    const char* name;
    const char* input;
    const char* action;
};

// Rows appear in this order, and name becomes the name of the row's object. They start at -240 and
// step down by 105, so the eighth stands at -975. A ninth would land at -1080, only 90 above the
// CLOSE button at -1170, so a longer list needs a taller panel.
constexpr HelpRow Rows[] = {
    {"Machine", "Click a machine", "pour faster for a moment"},
    {"Belt", "Drag right on a belt", "swipe boost"},
    {"Scroll", "Drag up or down, wheel", "scroll the floor"},
    {"Pages", "Page Up, Page Down", "a page up or down"},
    {"Ends", "Home, End", "top or bottom of the floor"},
    {"FullScreen", "F11", "full screen on and off"},
    {"Back", "Escape", "close the pop-up on top"},
    {"Help", "F1 or ?", "this help"},
};

}  // namespace

void HelpBuilder::Build(GameObject& canvas) {
    GameObject& window = UiFactory::Modal(canvas, WindowName);
    auto& help = window.AddComponent<HelpWindow>();
    GameObject& box = UiFactory::Object(window, "Panel", Centre, {0, 40}, {960, 1300});
    UiFactory::AddImage(box, "panel", Palette::Cream, true);
    UiFactory::Label(box, "Title", "HOW TO PLAY", 72, Palette::Espresso, Top, {0, -110}, {640, 100});
    auto& closeButton = UiFactory::CloseCross(box);
    float y = -240;
    for (const HelpRow& row : Rows) {
        GameObject& o = UiFactory::Object(box, row.name, Top, {0, y}, {860, 100});
        UiFactory::Label(o, "Input", row.input, 42, Palette::Espresso, {0, 0.5f}, {210, 0}, {410, 96}, TextAnchor::MiddleLeft);
        UiFactory::Label(o, "Action", row.action, 40, Palette::DarkGrey, {1, 0.5f}, {-215, 0}, {420, 96}, TextAnchor::MiddleLeft);
        y -= 105;
    }
    auto& done = UiFactory::WideButton(box, "Done", "CLOSE", Palette::Espresso, {0, -1170});
    window.SetActive(false);

    // The key object hangs on the canvas, not in the window: as a child of the window it would be
    // switched off along with it and could not open it again.
    GameObject& keys = UiFactory::Object(canvas, "HelpKey", {0, 0}, {0, 0}, {0, 0});
    keys.AddComponent<HelpKey>().window = &help;
    UiFactory::Bind(closeButton, help, &HelpWindow::Close);
    UiFactory::Bind(done, help, &HelpWindow::Close);
}

}  // namespace scene
