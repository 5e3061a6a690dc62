#include "scene/BoostBarBuilder.h"

#include <string>

#include "game/UI/BoostTimer.h"
#include "game/UI/Buttons/ProductionBoostButton.h"
#include "game/UI/Buttons/RevenueBoostButton.h"
#include "game/UI/MoneyBoostTimer.h"
#include "game/UI/ProductionBoostTimer.h"
#include "game/UI/NoAdvertHint.h"
#include "engine/core/Scene.h"
#include "scene/Palette.h"
#include "scene/UiFactory.h"

namespace scene {

namespace {

using engine::GameObject;

constexpr engine::Color Faded{0.965f, 0.922f, 0.867f, 0.55f};   // Cream, for a button without an advert

// One boost's button, centred at x of the bar: its picture, its name and a hint that it costs an advert.
template <class B>
B& Button(GameObject& bar, const char* name, float x, const char* picture, const char* label, engine::Color tint,
          void (B::*click)()) {
    GameObject& o = UiFactory::Object(bar, name, {0, 0.5f}, {x, 0}, {360, 150});
    UiFactory::AddImage(o, "button", tint, true);
    o.AddComponent<NoAdvertHint>();   // before the control: it judges the tap before the control acts
    auto& control = o.AddComponent<engine::Button>();
    GameObject& icon = UiFactory::Object(o, "Icon", {0, 0.5f}, {70, 4}, {116, 116});
    UiFactory::AddImage(icon, picture);
    // The first text is the one the button colours.
    GameObject& text = UiFactory::Object(o, "Label", {0, 0.5f}, {244, 16}, {228, 56});
    UiFactory::AddText(text, label, 40, Palette::Cream);
    GameObject& hint = UiFactory::Object(o, "Hint", {0, 0.5f}, {244, -32}, {228, 34});
    auto& hintText = UiFactory::AddText(hint, "\u25B6 watch an ad", 26, Palette::Cream);
    auto& button = o.AddComponent<B>();
    button.hintText = &hintText;
    button._onTextColor = Palette::Cream;
    button._offTextColor = Faded;
    UiFactory::Bind(control, button, click);
    return button;
}

// A boost's timer: the ring that fills as the boost runs out, the time left in its middle.
template <class T>
void Timer(GameObject& bar, const char* name, float x, engine::Color ring) {
    GameObject& o = UiFactory::Object(bar, name, {0, 0.5f}, {x, 0}, {150, 150});
    UiFactory::AddImage(o, "button_round", Palette::Espresso);
    // The ring must be the first child: the timer takes its picture from there.
    GameObject& fill = UiFactory::Fill(o, "Ring", 4);
    auto& ringImage = UiFactory::AddImage(fill, "boost_ring", ring);
    ringImage.fillMethod = engine::FillMethod::Radial360;
    ringImage.SetFillAmount(0);
    GameObject& label = UiFactory::Fill(o, "Time", 24);
    UiFactory::AddText(label, "", 36, Palette::White);
    o.AddComponent<T>();
}

}  // namespace

GameObject& BoostBarBuilder::Build(GameObject& controllerObject, float bottom) {
    GameObject& bar = engine::Scene::CreateChild(controllerObject, "BoostBar");
    auto& t = bar.transform();
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 0};
    t.pivot = {0.5f, 0};
    t.anchoredPosition = {0, bottom};
    t.sizeDelta = {0, Height};
    // Takes the clicks that miss a button, so none reaches what might lie under the bar.
    UiFactory::AddImage(bar, "", Palette::Espresso, true);

    Button<RevenueBoostButton>(bar, "RevenueBoost", 200, "boost_money", "Money x2", Palette::Caramel,
                               &RevenueBoostButton::BoostRevenue);
    Timer<MoneyBoostTimer>(bar, "MoneyBoostTimer", 460, Palette::Caramel);
    Button<ProductionBoostButton>(bar, "ProductionBoost", 740, "boost_speed", "Speed x2", Palette::Mint,
                                  &ProductionBoostButton::BoostProduction);
    Timer<ProductionBoostTimer>(bar, "ProductionBoostTimer", 1000, Palette::Mint);
    return bar;
}

}  // namespace scene
