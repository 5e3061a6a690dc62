/*
 * Builds one stage row of the floor: the room and title, the open part with machine, belt and
 * upgrade buttons, and the lock part with its glass and unlock button. The CoffeeMachine on the
 * row's root receives the stage's settings, and the tap button calls it directly. The open part,
 * the unlock button and a few effects start switched off and wait for the game's components to
 * show them. Animation clips address objects by name path from the object that carries the
 * Animator, so names and nesting here are part of how the animations work.
 */
#include "scene/StageBuilder.h"

#include <memory>
#include <string>

#include "game/Controllers/Coffee/CoffeeMachine.h"
#include "game/Controllers/Conveyor.h"
#include "game/Controllers/Lock.h"
#include "game/UI/Buttons/BulkBuy.h"
#include "game/UI/Buttons/ConveyorUpButton.h"
#include "game/UI/Buttons/PulsingButton.h"
#include "game/UI/Buttons/ProductionUpButton.h"
#include "game/UI/Buttons/ReloadUpButton.h"
#include "game/UI/Buttons/RevenueUpButton.h"
#include "game/UI/Buttons/UnlockStageButton.h"
#include "game/UI/ReloadIcon.h"
#include "game/UI/ReloadProgressBar.h"
#include "game/UI/RevenueGain.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "scene/AdsBuilder.h"
#include "scene/Palette.h"
#include "scene/UiFactory.h"

namespace scene {

namespace {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;

// Positions below are relative to the row's top-left corner: x right, y down from the top.
constexpr Vector2 TopLeft{0, 1};
// The glass starts below the stage's title (which ends 67 units from the top).
constexpr float GlassTop = 80;

// The label pops from 0.6 to 1.2 and settles at full size by 0.3 s, stays solid until 0.6 s, then
// fades out by 0.9 s while it rises 50 units over the whole clip. The path starts at the stage
// row, and the first position repeats the label's own {330, -120}; move both together.
std::shared_ptr<const engine::AnimationClip> RevenueClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->duration = 0.9f;
    clip->Scale("Open/Revenue", {{0.0f, {0.6f, 0.6f, 1}}, {0.15f, {1.2f, 1.2f, 1}}, {0.3f, {1, 1, 1}}});
    clip->Track("Open/Revenue", engine::AnimatedProperty::TextColorA, {{0.0f, 1}, {0.6f, 1}, {0.9f, 0}});
    clip->AnchoredPosition("Open/Revenue", {{0.0f, {330, -120}}, {0.9f, {330, -70}}});
    return clip;
}

// A clip without tracks, for states that should animate nothing. Its length is short but not zero.
std::shared_ptr<const engine::AnimationClip> EmptyClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->duration = 0.01f;
    return clip;
}

// Tints the glass slightly green at 0.8 s and back. The first and last colours are equal, so the
// loop restarts without a jump. The path is relative to the lock part.
std::shared_ptr<const engine::AnimationClip> GlassIdleClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->duration = 1.6f;
    clip->loop = true;
    clip->ImageColor("Glass", {{0.0f, {1, 1, 1, 1}}, {0.8f, {0.85f, 1, 0.93f, 1}}, {1.6f, {1, 1, 1, 1}}});
    return clip;
}

// Makes one upgrade button with icon, cost and value, and adds the component B that runs it. B is
// deduced from the member pointer, so the upgrade method must be declared in the button class
// itself: for an inherited method the deduced type would be the base class, and that would be
// added instead. The icon argument is a prefix: "icon_reload" gives the sprites "icon_reload_on"
// and "icon_reload_off".
template <class B>
void UpgradeButton(GameObject& parent, const char* name, float x, const char* icon, void (B::*upgrade)()) {
    GameObject& o = UiFactory::Object(parent, name, TopLeft, {x, -490}, {246, 124});
    UiFactory::AddImage(o, "button", Palette::White, true);
    auto& button = o.AddComponent<engine::Button>();
    button.tintWhenDisabled = false;   // the icon and colours show affordability
    UiFactory::AddPulse(o);
    GameObject& iconObject = UiFactory::Object(o, "Icon", {0, 0.5f}, {58, 0}, {92, 92});
    iconObject.AddComponent<Icon>();
    UiFactory::AddImage(iconObject, std::string(icon) + "_off");
    GameObject& cost = UiFactory::Object(o, "Cost", {0, 0.5f}, {170, 20}, {140, 56});
    UiFactory::AddText(cost, "", 38, Palette::Grey);
    GameObject& value = UiFactory::Object(o, "Value", {0, 0.5f}, {170, -30}, {140, 44});
    auto& valueText = UiFactory::AddText(value, "", 30, Palette::Grey);
    auto& b = o.AddComponent<B>();
    b.value = &valueText;
    b.clrOn = Palette::Espresso;
    b.clrOff = Palette::Grey;
    b.buttonTextOn = Palette::Espresso;
    b.buttonTextOff = Palette::Grey;
    b.iconOn = std::string(icon) + "_on";
    b.iconOff = std::string(icon) + "_off";
    UiFactory::Bind(button, b, upgrade);
    o.AddComponent<BulkBuy>();   // after the button: its click follows the button's own purchase
}

}  // namespace

// The index counts from 0 and the shown number from 1: index 2 makes "Stage3", titled "STAGE 3",
// two row heights below the top of the content.
GameObject& StageBuilder::Build(GameObject& content, int index, const StageSettings& settings) {
    const int number = index + 1;
    GameObject& stage = engine::Scene::CreateChild(content, "Stage" + std::to_string(number));
    auto& t = stage.transform();
    t.anchorMin = {0, 1};
    t.anchorMax = {1, 1};
    t.pivot = {0.5f, 1};
    t.sizeDelta = {0, RowHeight};
    t.anchoredPosition = {0, -RowHeight * index};

    auto& machine = stage.AddComponent<CoffeeMachine>();
    // The index is cast straight to the enum, so the order of the stage table must match the order
    // of ResourceTypes; inserting a stage in the middle shifts the type of each one after it.
    machine.resourceType = static_cast<ResourceTypes>(index);
    machine._baseRevenue = settings.baseRevenue;
    machine.NeedLevelToUnlock = settings.needLevelToUnlock;
    machine.IAmBake = settings.bake;
    machine.moneyBoostMuliplier = 2;
    machine.convDefaultSprite = "belt";
    machine.convUpgradeSprite = "belt_upgrade";
    auto& animator = stage.AddComponent<engine::Animator>();
    // Static, so the clips are made on the first call and shared by the rows. They are const, so
    // one row cannot alter the animation of another.
    static const auto empty = EmptyClip();
    static const auto revenue = RevenueClip();
    animator.AddState("Idle", empty);
    animator.AddState("Revenue", revenue);

    // The room and its title are shown whether the stage is open or not.
    GameObject& back = UiFactory::Fill(stage, "Back", 10);
    UiFactory::AddImage(back, "stage_back", Palette::White, true);
    GameObject& title = UiFactory::Object(stage, "Title", TopLeft, {150, -42}, {260, 50});
    UiFactory::AddText(title, "STAGE " + std::to_string(number), 34, Palette::Espresso, TextAnchor::MiddleLeft);

    // Open part: inactive until the machine opens the stage, so a locked stage's buttons neither
    // subscribe, pulse nor take clicks under the glass.
    GameObject& open = UiFactory::Fill(stage, "Open");
    open.AddComponent<Open>();

    GameObject& tap = UiFactory::Object(open, "Machine", TopLeft, {165, -214}, {250, 270});
    UiFactory::AddImage(tap, "machine", Palette::White, true);
    auto& tapButton = tap.AddComponent<engine::Button>();
    UiFactory::Bind(tapButton, machine, &CoffeeMachine::PourCoffee);
    // Same centre as the machine and added after it, so the effect is drawn over the machine while
    // it is shown.
    GameObject& upgrade = UiFactory::Object(open, "Upgrade", TopLeft, {165, -214}, {200, 200});
    upgrade.AddComponent<CoffeeMachineUpgrade>();
    UiFactory::AddImage(upgrade, "machine_upgrade");
    upgrade.SetActive(false);

    GameObject& revenueLabel = UiFactory::Object(open, "Revenue", TopLeft, {330, -120}, {320, 70});
    // Mint with zero alpha: the label stays invisible until the Revenue clip raises its alpha, and
    // the clip ends at zero again.
    UiFactory::AddText(revenueLabel, "", 48, {Palette::Mint.r, Palette::Mint.g, Palette::Mint.b, 0}, TextAnchor::MiddleLeft);
    revenueLabel.AddComponent<RevenueGain>();
    GameObject& reloadIcon = UiFactory::Object(open, "ReloadIcon", TopLeft, {300, -150}, {52, 52});
    reloadIcon.AddComponent<ReloadIcon>();
    UiFactory::AddImage(reloadIcon, "reload_icon");
    reloadIcon.SetActive(false);
    GameObject& reloadBack = UiFactory::Object(open, "ReloadBar", TopLeft, {165, -362}, {210, 18});
    UiFactory::AddImage(reloadBack, "bar_back");
    GameObject& reloadFill = UiFactory::Fill(reloadBack, "Fill", 3);
    auto& reloadImage = UiFactory::AddImage(reloadFill, "bar_fill", Palette::Caramel);
    reloadImage.fillMethod = engine::FillMethod::Horizontal;
    reloadImage.SetFillAmount(0);
    reloadFill.AddComponent<ReloadProgressBar>();

    // Cups ride in front of the machine's edge, over the belt.
    GameObject& conveyor = UiFactory::Object(open, "Conveyor", TopLeft, {690, -330}, {780, 130});
    conveyor.tag = "ConveyorBoost";
    conveyor.AddComponent<Conveyor>();
    UiFactory::AddImage(conveyor, "", {1, 1, 1, 0.001f}, true);   // catches swipes along the belt
    // The belt picture is a child of the conveyor but larger: it spans -90 to 1170 across the row
    // against the conveyor's 300 to 1080. Its lower edge is at -330 - 70 - 28 = -428, exactly
    // where the upgrade buttons begin (-490 + 62).
    GameObject& belt = UiFactory::Object(conveyor, "Belt", {0.5f, 0.5f}, {-150, -70}, {1260, 56});
    belt.AddComponent<ConveyorImage>();
    UiFactory::AddImage(belt, "belt");

    // The buttons are 246 wide and 268 apart, which leaves gaps of 22; the first covers 15 to 261
    // and the last 819 to 1065.
    UpgradeButton(open, "ProductionUp", 138, "icon_production", &ProductionUpButton::ProductionUp);
    UpgradeButton(open, "RevenueUp", 406, "icon_revenue", &RevenueUpButton::RevenueUp);
    UpgradeButton(open, "ConveyorUp", 674, "icon_conveyor", &ConveyorUpButton::ConveyorUp);
    UpgradeButton(open, "ReloadUp", 942, "icon_reload", &ReloadUpButton::ReloadUp);

    // Switched off only once the whole part is built and bound.
    open.SetActive(false);

    // Lock part: a pane of glass over the row below its title.
    GameObject& lockPart = UiFactory::Fill(stage, "LockPart");
    auto& lock = lockPart.AddComponent<Lock>();
    auto& lockAnimator = lockPart.AddComponent<engine::Animator>();
    static const auto idle = GlassIdleClip();
    // This animator sits on the lock part, not on the row, so its Idle state is separate from the
    // machine's state of the same name.
    lockAnimator.AddState("Waiting", empty);
    lockAnimator.AddState("Idle", idle);
    GameObject& glass = UiFactory::Fill(lockPart, "Glass", 10);
    // Overrides only the right and top edges of the inset made above: the right keeps its 10, the
    // top drops from 10 to 80 to leave the title readable.
    glass.transform().SetOffsetMax({-10, -GlassTop});
    glass.AddComponent<Glass>();
    UiFactory::AddImage(glass, "glass_inactive", Palette::White, true);
    GameObject& padlock = UiFactory::Object(lockPart, "Padlock", {0.5f, 1}, {0, -165}, {110, 130});
    UiFactory::AddImage(padlock, "lock");
    GameObject& label = UiFactory::Object(lockPart, "Label", {0.5f, 1}, {0, -272}, {960, 70});
    auto& labelText = UiFactory::AddText(label, "", 46, Palette::Espresso);
    GameObject& unlock = UiFactory::Object(lockPart, "UnlockButton", {0.5f, 1}, {0, -400}, {380, 120});
    UiFactory::AddImage(unlock, "button", Palette::Mint, true);
    auto& unlockButton = unlock.AddComponent<engine::Button>();
    UiFactory::AddPulse(unlock);
    auto& unlockStage = unlock.AddComponent<UnlockStageButton>();
    UiFactory::Bind(unlockButton, unlockStage, &UnlockStageButton::Unlock);
    GameObject& unlockLabel = UiFactory::Fill(unlock, "Text");
    UiFactory::AddText(unlockLabel, "UNLOCK", 48, Palette::White);
    // Hidden at first, with its click already bound, so showing the object is enough to make it
    // work.
    unlock.SetActive(false);
    AdsBuilder::StageButton(lockPart);
    lock._stageLabel = &labelText;
    // Names of the two glass sprites. The glass image above is created with the inactive one, so a
    // change of that name belongs in both places.
    lock._activeGlass = "glass_active";
    lock._inactiveGlass = "glass_inactive";
    lock._showUnlockForAds = true;
    return stage;
}

}  // namespace scene
