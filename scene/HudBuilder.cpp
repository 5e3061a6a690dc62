/*
 * Lays out the top strip of the canvas and wires it to its controllers. Counters and bars get
 * their own components, while the Interface component on the HUD object holds pointers to the four
 * bonus timers and is then passed to the status row and the status window. The HUD must be a child
 * of the canvas before the settings are built, because they reach the canvas through its parent.
 * The timers start hidden, so the column is empty at first.
 */
#include "scene/HudBuilder.h"

#include <string>

#include "game/UI/BonusTimer.h"
#include "game/UI/Buttons/PulsingButton.h"
#include "game/UI/Interface.h"
#include "game/UI/LevelNumber.h"
#include "game/UI/LevelProgressBar.h"
#include "game/UI/MoneyCounter.h"
#include "engine/core/Scene.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scene/Palette.h"
#include "scene/SettingsBuilder.h"
#include "scene/StatusBuilder.h"
#include "scene/Templates.h"
#include "scene/UiFactory.h"

namespace scene {

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr engine::Vector2 TopLeft{0, 1};
constexpr float TimerHeight = 40;
constexpr float TimerWidth = 250;
// One size for the name and the time: "Money x2" and "02:00" side by side fill the pill at it.
constexpr float TimerTextSize = 23;

BonusTimer& Timer(GameObject& parent, BonusType type, const char* name) {
    // A pill: the draining ring at its left, the bonus's name and the time left beside it.
    GameObject& o = UiFactory::Object(parent, name, {1, 1}, {-TimerWidth / 2, 0}, {TimerWidth, TimerHeight});
    UiFactory::AddImage(o, "button", Palette::Cream);
    GameObject& ring = UiFactory::Object(o, "Ring", {0, 0.5f}, {22, 0}, {34, 34});
    auto& ringImage = UiFactory::AddImage(ring, "button_round", Palette::Mint);
    ringImage.fillMethod = engine::FillMethod::Radial360;
    // Objects are placed by their centre. In the 250 wide pill the ring covers 5 to 39, the
    // caption 44 to 170 and the time 170 to 246, so widening one text makes it run into its
    // neighbour.
    GameObject& caption = UiFactory::Object(o, "Caption", {0, 0.5f}, {107, 0}, {126, 36});
    UiFactory::AddText(caption, name, TimerTextSize, Palette::Espresso, TextAnchor::MiddleLeft);
    GameObject& label = UiFactory::Object(o, "Label", {1, 0.5f}, {-42, 0}, {76, 36});
    auto& text = UiFactory::AddText(label, "", TimerTextSize, Palette::Espresso, TextAnchor::MiddleRight);
    // The component gets plain pointers to the label and the ring, both inside the same pill, so
    // they live and die with it.
    auto& timer = o.AddComponent<BonusTimer>();
    timer.MyType = type;
    timer.TimerLabel = &text;
    timer.ProgressValue = &ringImage;
    o.SetActive(false);
    return timer;
}

}  // namespace

GameObject& HudBuilder::Build(GameObject& canvas) {
    GameObject& hud = engine::Scene::CreateChild(canvas, "HUD");
    auto& t = hud.transform();
    t.anchorMin = {0, 1};
    t.anchorMax = {1, 1};
    t.pivot = {0.5f, 1};
    t.sizeDelta = {0, Height};
    GameObject& back = UiFactory::Fill(hud, "Back");
    UiFactory::AddImage(back, "hud_back", Palette::White, true);

    GameObject& coin = UiFactory::Object(hud, "Coin", TopLeft, {80, -84}, {96, 96});
    UiFactory::AddImage(coin, "coin");
    GameObject& money = UiFactory::Object(hud, "Money", TopLeft, {350, -84}, {420, 100});
    UiFactory::AddText(money, "$0", 72, Palette::Cream, TextAnchor::MiddleLeft);
    money.AddComponent<MoneyCounter>();

    GameObject& level = UiFactory::Object(hud, "Level", {1, 1}, {-200, -84}, {340, 80});
    UiFactory::AddText(level, "Level 1", 56, Palette::Cream, TextAnchor::MiddleRight);
    level.AddComponent<LevelNumber>();

    // The bar is shifted 40 to the left to make room for the star: it ends 360 right of the
    // centre, and the star reaches to 499.
    GameObject& bar = UiFactory::Object(hud, "LevelBar", {0.5f, 1}, {-40, -196}, {800, 48});
    UiFactory::AddImage(bar, "bar_back");
    GameObject& fill = UiFactory::Fill(bar, "Fill", 5);
    auto& fillImage = UiFactory::AddImage(fill, "bar_fill", Palette::Mint);
    fillImage.fillMethod = engine::FillMethod::Horizontal;
    fillImage.SetFillAmount(0);
    auto& levelBar = fill.AddComponent<LevelProgressBar>();
    // The star is a child of the fill, anchored to its right edge: the fill is inset by 5, so the
    // star's centre lies at 355 + 84 = 439 from the middle of the HUD.
    GameObject& up = UiFactory::Object(fill, "LevelUpButton", {1, 0.5f}, {84, 0}, {120, 120});
    UiFactory::AddImage(up, "level_star", Palette::White, true);
    auto& upButton = up.AddComponent<engine::Button>();
    UiFactory::AddPulse(up);
    UiFactory::Bind(upButton, levelBar, &LevelProgressBar::LevelUp);

    // Bonus timers stand in a column at the right of the status row, the newest first: a timer
    // that starts moves to the first place, and the layout lists the running ones in that order.
    // All four stand clear of the HUD's bottom rim.
    constexpr float top = 260, height = Height - BottomRim - top;
    // With Height 470 and BottomRim 30 the column is 470 - 30 - 260 = 180 high, and its centre is
    // at -350.
    GameObject& timers = UiFactory::Object(hud, "BonusTimers", {1, 1}, {-145, -top - height / 2}, {TimerWidth, height});
    auto& column = timers.AddComponent<engine::VerticalLayoutGroup>();
    column.paddingTop = 3;
    column.spacing = 4;
    // Four pills need 3 + 160 + 12 = 175 of the 180 units. The 3 and the 4 repeat paddingTop and
    // spacing above, so change them together or the check no longer describes the layout.
    static_assert(3 + 4 * TimerHeight + 3 * 4 <= height, "four bonus timers do not fit the status row");
    auto& hudController = hud.AddComponent<Interface>();
    hudController.BonusCups.Timer = &Timer(timers, BonusType::Cups, "Cups");
    hudController.BonusBoost.Timer = &Timer(timers, BonusType::Boost, "Money x2");
    hudController.BonusRush.Timer = &Timer(timers, BonusType::Rush, "Rush");
    hudController.BonusSpeed.Timer = &Timer(timers, BonusType::Speed, "Speed x2");
    // Runs after the four timer pointers are set, so the row is built with a complete controller.
    StatusBuilder::BuildRow(hud, hudController);
    SettingsBuilder::Build(hud);
    StatusBuilder::BuildWindow(canvas, hudController);
    return hud;
}

}  // namespace scene
