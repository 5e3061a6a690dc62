/*
 * Builds the pop-up widgets for level-up, stage unlock and bonus cup under one "Widgets" object,
 * together with the animator that switches between them. Each widget's root is named after its
 * type, and the clips find it by that name; the state that shows it has the same name. Build
 * therefore makes the panels first, then the animator with one state per type plus "Idle", and the
 * controller last. Buttons act through components on their own objects, bound by UiFactory::Bind.
 */
#include "scene/WidgetsBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include "game/UI/BonusCupWidget.h"
#include "game/UI/Buttons/BonusCupForAdsButton.h"
#include "game/UI/Buttons/BonusCupStandartButton.h"
#include "game/UI/Buttons/MoneyForLevelUpAdsButton.h"
#include "game/UI/Buttons/MoneyForLevelUpButton.h"
#include "game/UI/HideWidgetButton.h"
#include "game/UI/LevelNumber.h"
#include "game/UI/LevelUpWidget.h"
#include "game/UI/Widget.h"
#include "game/UI/WidgetsController.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "scene/Palette.h"
#include "scene/PromoWindowBuilder.h"
#include "scene/UiFactory.h"

namespace scene {

namespace {

using engine::GameObject;

constexpr engine::Vector2 Centre{0.5f, 0.5f};
constexpr engine::Vector2 PanelSize{920, 1080};
constexpr float DimmerAlpha = 0.65f;
// Both the clips and the animator states are made from this list. A widget built below but left
// out here would have no state of its own and would not be hidden by the others.
const std::vector<WidgetType> Types = {WidgetType::LevelUp, WidgetType::StageUnlock, WidgetType::BonusCup};

// Shows one widget (none for "Idle") and hides the others; the shown panel pops in over a fading
// dimmer.
std::shared_ptr<const engine::AnimationClip> StateClip(const WidgetType* shown) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->duration = shown ? 0.25f : 0.01f;
    // Every clip sets the active flag of all listed widgets, so it does not matter which state
    // came before. For StageUnlock the flags are LevelUp false, StageUnlock true, BonusCup false;
    // with a null pointer all are false.
    for (WidgetType type : Types) clip->Active(ToString(type), {{0.0f, shown && *shown == type}});
    if (shown) {
        const std::string name = ToString(*shown);
        clip->Scale(name + "/Panel", {{0.0f, {0.6f, 0.6f, 1}}, {0.16f, {1.05f, 1.05f, 1}}, {0.25f, {1, 1, 1}}});
        // Drives the alpha alone, so the dimmer keeps its Espresso tint. It ends at the constant
        // the dimmer is built with in Panel.
        clip->Track(name + "/Dimmer", engine::AnimatedProperty::ImageColorA, {{0.0f, 0}, {0.2f, DimmerAlpha}});
    }
    return clip;
}

// A widget's root fills the controller: a dimmer that takes every click, the panel on top.
GameObject& Panel(WidgetType type, Widget& widget) {
    // Expects a widget made by WidgetObject, whose root is still empty: the dimmer must be the
    // first child to be drawn behind the panel. The names "Dimmer" and "Panel" are used as paths
    // in StateClip.
    GameObject& root = widget.gameObject();
    widget.widgetType = type;
    GameObject& dimmer = UiFactory::Fill(root, "Dimmer");
    UiFactory::AddImage(dimmer, "", {Palette::Espresso.r, Palette::Espresso.g, Palette::Espresso.b, DimmerAlpha}, true);
    GameObject& panel = UiFactory::Object(root, "Panel", Centre, {0, 40}, PanelSize);
    UiFactory::AddImage(panel, "panel", Palette::Cream, true);
    return panel;
}

template <class W>
W& WidgetObject(GameObject& controller, WidgetType type) {
    // The object's name is what the clips look up, so it has to come from the same ToString as
    // theirs.
    GameObject& root = UiFactory::Fill(controller, ToString(type));
    return root.AddComponent<W>();
}

void Label(GameObject& parent, const char* name, const std::string& text, engine::Vector2 position, float size,
           engine::Color color, float width = 820) {
    // The box is one and a half times the font size high, such as 132 units for size 88, enough
    // for a single line.
    GameObject& o = UiFactory::Object(parent, name, Centre, position, {width, size * 1.5f});
    UiFactory::AddText(o, text, size, color);
}

// A reward button: the amount large, what it takes below it.
template <class B, class T>
B& RewardButtonObject(GameObject& panel, const char* name, float x, engine::Color color, const std::string& caption,
                      void (T::*click)()) {
    // Callers pass x as -215 and 215. At 400 wide the two buttons cover -415 to -15 and 15 to 415,
    // which leaves a gap of 30 and stays inside the panel's half width of 460.
    GameObject& o = UiFactory::Object(panel, name, Centre, {x, -330}, {400, 210});
    UiFactory::AddImage(o, "button", color, true);
    auto& button = o.AddComponent<engine::Button>();
    GameObject& amount = UiFactory::Object(o, "Amount", Centre, {0, 32}, {380, 90});
    UiFactory::AddText(amount, "+$0", 64, Palette::White);
    GameObject& what = UiFactory::Object(o, "Caption", Centre, {0, -50}, {380, 60});
    UiFactory::AddText(what, caption, 38, Palette::White);
    auto& reward = o.AddComponent<B>();
    // The click method belongs to the base class T, and Bind deduces a single type from target and
    // method. Without the cast it would deduce B from one and T from the other and not compile.
    UiFactory::Bind(button, static_cast<T&>(reward), click);
    return reward;
}

void CloseButton(GameObject& panel) {
    GameObject& o = UiFactory::Object(panel, "Close", {1, 1}, {-70, -70}, {110, 110});
    UiFactory::AddImage(o, "button_round", Palette::Red, true);
    auto& button = o.AddComponent<engine::Button>();
    GameObject& x = UiFactory::Fill(o, "Text");
    UiFactory::AddText(x, "X", 56, Palette::White);
    auto& hide = o.AddComponent<HideWidgetButton>();
    UiFactory::Bind(button, hide, &HideWidgetButton::HideWidget);
}

template <class Plain, class Ads>
void RewardButtons(GameObject& panel) {
    RewardButtonObject<Plain>(panel, "Collect", -215, Palette::Mint, "COLLECT", &RewardButton::GiveMoney);
    auto& ads = RewardButtonObject<Ads>(panel, "CollectAds", 215, Palette::Caramel, "", &AdsRewardButton::GiveMoney);
    // Set before the caption is made from it, so the text reads "WATCH AD x2" and follows the
    // multiplier if that is changed here.
    ads.multiplier = 2;
    // The result of Find is used without a check, so the child must keep the name "Caption" that
    // RewardButtonObject gives it.
    ads.gameObject().Find("Caption")->template GetComponent<engine::Text>()->SetText("WATCH AD x" + std::to_string(ads.multiplier));
}

// Unlike the other two panels, this one gets no close button.
void LevelUpPanel(GameObject& controller, const std::string& servicesUrl) {
    auto& widget = WidgetObject<LevelUpWidget>(controller, WidgetType::LevelUp);
    GameObject& panel = Panel(WidgetType::LevelUp, widget);
    GameObject& star = UiFactory::Object(panel, "Star", Centre, {0, 340}, {220, 220});
    UiFactory::AddImage(star, "level_star");
    Label(panel, "Title", "LEVEL UP!", {0, 165}, 88, Palette::Espresso);
    GameObject& level = UiFactory::Object(panel, "Level", Centre, {0, 60}, {820, 84});
    UiFactory::AddText(level, "Level 1", 60, Palette::Caramel);
    level.AddComponent<LevelNumber>();
    Label(panel, "Hint", "Your reward for the new level", {0, -60}, 44, Palette::DarkGrey);
    RewardButtons<MoneyForLevelUpButton, MoneyForLevelUpAdsButton>(panel);
    // Receives the widget's root rather than the panel. The LevelUp state switches that root, so
    // whatever is built under it appears and disappears with the widget.
    PromoWindowBuilder::Build(widget.gameObject(), servicesUrl);
}

// Fills the whole panel, so positions inside it are measured from the same centre as those of the
// panel's own labels.
GameObject& Window(GameObject& panel, const char* name, const char* picture, const char* text) {
    GameObject& window = UiFactory::Fill(panel, name);
    GameObject& cup = UiFactory::Object(window, "Picture", Centre, {0, 240}, {260, 260});
    UiFactory::AddImage(cup, picture);
    Label(window, "Text", text, {0, 40}, 52, Palette::Espresso);
    return window;
}

void BonusCupPanel(GameObject& controller) {
    auto& widget = WidgetObject<BonusCupWidget>(controller, WidgetType::BonusCup);
    GameObject& panel = Panel(WidgetType::BonusCup, widget);
    // Narrower than the default because it stands level with the close button. The title ends at x
    // 320 and the button, centred at 460 - 70 = 390, starts at 335; the default 820 would reach
    // 410 and run under it.
    Label(panel, "Title", "BONUS CUP!", {0, 430}, 80, Palette::Espresso, 640);
    // Coffee and cake windows lie in the same place and both are left active here. The widget gets
    // pointers to both so that it can show one and hide the other.
    widget.CoffeeWindow = &Window(panel, "CoffeeWindow", "bonus_cup1", "A cup on the house!");
    widget.CakeWindow = &Window(panel, "CakeWindow", "bonus_cup4", "A cake on the house!");
    Label(panel, "Hint", "Take your reward", {0, -80}, 44, Palette::DarkGrey);
    RewardButtons<BonusCupStandartButton, BonusCupForAdsButton>(panel);
    CloseButton(panel);
}

// No one opens it yet; it is ready for the day a stage is offered this way.
void StageUnlockPanel(GameObject& controller) {
    auto& widget = WidgetObject<Widget>(controller, WidgetType::StageUnlock);
    GameObject& panel = Panel(WidgetType::StageUnlock, widget);
    GameObject& lock = UiFactory::Object(panel, "Padlock", Centre, {0, 260}, {200, 236});
    UiFactory::AddImage(lock, "lock");
    Label(panel, "Title", "NEW STAGE!", {0, 60}, 88, Palette::Espresso);
    Label(panel, "Hint", "A new stage is ready to open", {0, -60}, 44, Palette::DarkGrey);
    GameObject& ok = UiFactory::Object(panel, "Ok", Centre, {0, -330}, {400, 170});
    UiFactory::AddImage(ok, "button", Palette::Mint, true);
    auto& button = ok.AddComponent<engine::Button>();
    GameObject& text = UiFactory::Fill(ok, "Text");
    UiFactory::AddText(text, "OK", 60, Palette::White);
    // OK and the close button do the same thing: both hide the widget through a HideWidgetButton
    // of their own.
    auto& hide = ok.AddComponent<HideWidgetButton>();
    UiFactory::Bind(button, hide, &HideWidgetButton::HideWidget);
    CloseButton(panel);
}

}  // namespace

GameObject& WidgetsBuilder::Build(GameObject& canvas, const std::string& servicesUrl) {
    GameObject& widgets = UiFactory::Fill(canvas, "Widgets");
    // Leaves the strip at the bottom uncovered, so the widgets' dimmers neither darken it nor take
    // its clicks.
    widgets.transform().SetOffsetMin({0, BottomStrip});
    // The widgets stand active until the controller has registered them; its Idle state hides
    // them before the first frame is drawn.
    LevelUpPanel(widgets, servicesUrl);
    StageUnlockPanel(widgets);
    BonusCupPanel(widgets);
    // Sits on the common parent because the clip paths begin with the widgets' names.
    auto& animator = widgets.AddComponent<engine::Animator>();
    static const auto idle = StateClip(nullptr);
    animator.AddState("Idle", idle);
    // The loop variable must be a reference to the list's element, though StateClip reads the
    // pointer just during the call and does not keep it.
    for (const WidgetType& type : Types) animator.AddState(ToString(type), StateClip(&type));
    animator.defaultState = "Idle";
    // Added last, when the widgets and the animator with its states are already in place for it to
    // find.
    widgets.AddComponent<WidgetsController>();
    return widgets;
}

}  // namespace scene
