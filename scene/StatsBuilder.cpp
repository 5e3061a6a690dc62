/*
 * Sets up play statistics from counting to display: a counting component on the canvas, a hidden
 * modal window with a row per statistic, and a button in the settings panel to open it. The
 * window's component gets a pointer to the counter and to each row's value text, while the buttons
 * are bound to its Open and Close. The settings panel has to exist before the call, since the
 * entry is made as its child.
 */
#include "scene/StatsBuilder.h"

#include <string>
#include <utility>

#include "game/Stats/PlayStats.h"
#include "game/Stats/StatsPanel.h"
#include "engine/core/Scene.h"
#include "scene/Palette.h"
#include "scene/UiFactory.h"

namespace scene {

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr engine::Vector2 Centre{0.5f, 0.5f};
constexpr engine::Vector2 Top{0.5f, 1};

struct RowSpec {
    const char* name;
    const char* caption;
};

// Row i supplies the text kept in panel.values[i], so the order here decides which value stands
// beside which caption.
constexpr RowSpec Rows[StatsPanel::RowCount] = {
    {"PlayTime", "Play time"},         {"CupsServed", "Cups served"},       {"MoneyEarned", "Money earned"},
    {"UpgradesBought", "Upgrades bought"}, {"StagesOpened", "Stages opened"}, {"HighestLevel", "Highest level"},
    {"AdvertsWatched", "Adverts watched"}, {"BonusesTaken", "Bonuses taken"},
};

}  // namespace

void StatsBuilder::Build(GameObject& canvas, GameObject& settingsPanel, float entryY) {
    // Counting goes on while every panel is closed: its object stays active, draws nothing and
    // takes no clicks.
    GameObject& counter = UiFactory::Object(canvas, CounterName, {0, 0}, {0, 0}, {0, 0});
    auto& stats = counter.AddComponent<PlayStats>();

    GameObject& window = UiFactory::Modal(canvas, WindowName);
    auto& panel = window.AddComponent<StatsPanel>();
    panel.stats = &stats;
    GameObject& box = UiFactory::Object(window, "Panel", Centre, {0, 40}, {860, 1300});
    UiFactory::AddImage(box, "panel", Palette::Cream, true);
    UiFactory::Label(box, "Title", "STATISTICS", 72, Palette::Espresso, Top, {0, -110}, {600, 100});
    auto& closeButton = UiFactory::CloseCross(box);
    for (int i = 0; i < StatsPanel::RowCount; ++i) {
        // Centres step down by 105 from -250: the eighth row is at -985 with its lower edge at
        // -1032.5, clear of the CLOSE button's top edge at -1105.
        GameObject& row = UiFactory::Object(box, Rows[i].name, Top, {0, -250 - 105.0f * static_cast<float>(i)}, {740, 95});
        UiFactory::Label(row, "Caption", Rows[i].caption, 44, Palette::DarkGrey, {0, 0.5f}, {240, 0}, {480, 90}, TextAnchor::MiddleLeft);
        panel.values[static_cast<size_t>(i)] =
            &UiFactory::Label(row, "Value", "", 52, Palette::Espresso, {1, 0.5f}, {-130, 0}, {260, 90}, TextAnchor::MiddleRight);
    }
    auto& done = UiFactory::WideButton(box, "Done", "CLOSE", Palette::Espresso, {0, -1170});
    window.SetActive(false);

    auto& entry = UiFactory::WideButton(settingsPanel, "Statistics", "STATISTICS", Palette::Mint, {0, entryY});
    UiFactory::Bind(entry, panel, &StatsPanel::Open);
    UiFactory::Bind(closeButton, panel, &StatsPanel::Close);
    UiFactory::Bind(done, panel, &StatsPanel::Close);
}

}  // namespace scene
