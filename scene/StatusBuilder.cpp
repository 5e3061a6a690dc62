/*
 * Builds the status row and the status window and stores pointers to their changing images, texts
 * and objects in the Interface controller. The row shows the current status, the next one filling
 * up, and four bonus offers on one shared spot; the window is a hidden pop-up with an animator for
 * its entrance. Pictures and names are paired by index, so status s uses the sprite status_s and
 * Names[s]. Clicks go back to the controller, except on an offer, which calls its own BonusButton.
 */
#include "scene/StatusBuilder.h"

#include <memory>
#include <string>

#include "game/UI/BonusButton.h"
#include "game/UI/Interface.h"
#include "game/UI/NoAdvertHint.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "scene/Palette.h"
#include "scene/UiFactory.h"

namespace scene {

namespace {

using engine::GameObject;
using engine::TextAnchor;

constexpr engine::Vector2 TopLeft{0, 1};
constexpr float RowY = -365;   // centre of the row, from the HUD's top

// Stacks one offer from the back forwards: the caramel base, the mint ring, the cream face, then
// the texts. The ring is inset 4 and the face 16, so a 12-unit band of the ring stays visible
// around the face. The offer starts hidden, and the preset receives its BonusButton so that the
// controller can reach it.
void Offer(GameObject& hud, BonusPreset& preset, BonusType type, const char* name, const char* caption) {
    // Every offer is placed at x 730, so two shown together would lie on top of each other.
    GameObject& o = UiFactory::Object(hud, name, TopLeft, {730, RowY}, {160, 160});
    UiFactory::AddImage(o, "button_round", Palette::Caramel, true);
    GameObject& ring = UiFactory::Fill(o, "Ring", 4);
    auto& ringImage = UiFactory::AddImage(ring, "button_round", Palette::Mint);
    // Radial filling lets the ring show a share of a full turn; BonusButton gets this image as its
    // ProgressValue.
    ringImage.fillMethod = engine::FillMethod::Radial360;
    GameObject& face = UiFactory::Fill(o, "Face", 16);
    UiFactory::AddImage(face, "button_round", Palette::Cream);
    GameObject& label = UiFactory::Fill(o, "Label", 22);
    UiFactory::AddText(label, caption, 34, Palette::Espresso);
    GameObject& ad = UiFactory::Object(o, "Ad", {0.5f, 0}, {0, 22}, {90, 30});
    UiFactory::AddText(ad, "AD", 24, Palette::Red);
    auto& button = o.AddComponent<BonusButton>();
    button.MyType = type;
    button.ProgressValue = &ringImage;
    o.AddComponent<NoAdvertHint>();   // before the control: it judges the tap before the control acts
    auto& click = o.AddComponent<engine::Button>();
    UiFactory::Bind(click, button, &BonusButton::LaunchBonus);
    o.SetActive(false);
    preset.Button = &button;
}

// The panel grows from 0.6 to 1.06 of its size in 0.22 seconds and settles at 1 by 0.35, while the
// dimmer fades in to 0.6, the same alpha as UiFactory::ModalDim. The tracks name their targets, so
// Panel and Dimmer must stay the names BuildWindow gives those children.
std::shared_ptr<const engine::AnimationClip> ShowClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->duration = 0.35f;
    clip->Scale("Panel", {{0, {0.6f, 0.6f, 1}}, {0.22f, {1.06f, 1.06f, 1}}, {0.35f, {1, 1, 1}}});
    clip->ImageColor("Dimmer", {{0, {0, 0, 0, 0}}, {0.2f, {0, 0, 0, 0.6f}}});
    return clip;
}

}  // namespace

const char* const StatusBuilder::Names[10] = {
    "Bean Picker", "Dishwasher", "Trainee",    "Barista",     "Head Barista",
    "Roaster",     "Cafe Owner", "Chain Boss", "Coffee Baron", "Coffee Legend",
};

void StatusBuilder::BuildRow(GameObject& hud, Interface& controller) {
    // The bound matches the ten entries of Names: s = 3 pairs status_3 with Barista.
    for (int s = 0; s < 10; ++s)
        controller.StatusSprites[static_cast<size_t>(s)] = {"status_" + std::to_string(s), Names[s]};

    GameObject& panel = UiFactory::Object(hud, "StatusPanel", TopLeft, {100, RowY}, {160, 160});
    controller.StatusPanel = &UiFactory::AddImage(panel, "status_0", Palette::White, true);
    auto& open = panel.AddComponent<engine::Button>();
    UiFactory::Bind(open, controller, &Interface::OpenStatusWindow);

    // This label's lower edge is at RowY - 2 and the next label's upper edge at RowY - 4, so the
    // two boxes do not overlap.
    GameObject& label = UiFactory::Object(hud, "StatusLabel", TopLeft, {360, RowY + 30}, {330, 64});
    controller.StatusLabel = &UiFactory::AddText(label, Names[0], 42, Palette::White, TextAnchor::MiddleLeft);
    // Two lines, down to the row's bottom: the next status's name, and its level.
    GameObject& next = UiFactory::Object(hud, "NextStatus", TopLeft, {360, RowY - 41}, {330, 74});
    controller.NextStatusLabel = &UiFactory::AddText(next, "", 28, Palette::Cream, TextAnchor::MiddleLeft);

    // The next status's picture fills from the bottom as the earnings approach it.
    GameObject& track = UiFactory::Object(hud, "StatusProgress", TopLeft, {590, RowY}, {120, 120});
    UiFactory::AddImage(track, "button_round", {0.2f, 0.12f, 0.09f, 1});
    GameObject& fill = UiFactory::Fill(track, "Fill");
    // Starts on status_1 because the row opens on status 0, whose picture and name are set above.
    auto& fillImage = UiFactory::AddImage(fill, "status_1");
    fillImage.fillMethod = engine::FillMethod::Vertical;
    fillImage.SetFillAmount(0);
    controller.StatusProgress = &fillImage;

    Offer(hud, controller.BonusCups, BonusType::Cups, "OfferCups", "CUPS");
    Offer(hud, controller.BonusBoost, BonusType::Boost, "OfferBoost", "$ x2");
    Offer(hud, controller.BonusRush, BonusType::Rush, "OfferRush", "RUSH");
    Offer(hud, controller.BonusSpeed, BonusType::Speed, "OfferSpeed", "FAST");
}

void StatusBuilder::BuildWindow(GameObject& canvas, Interface& controller) {
    GameObject& window = UiFactory::Fill(canvas, "StatusWindow");
    GameObject& dimmer = UiFactory::Fill(window, "Dimmer");
    // Takes the clicks meant for what lies under the pop-up.
    UiFactory::AddImage(dimmer, "", UiFactory::ModalDim, true);

    GameObject& panel = UiFactory::Object(window, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 900});
    UiFactory::AddImage(panel, "panel", Palette::White, true);
    GameObject& heading = UiFactory::Object(panel, "Heading", {0.5f, 1}, {0, -90}, {760, 70});
    UiFactory::AddText(heading, "NEW STATUS!", 56, Palette::Espresso);
    GameObject& title = UiFactory::Object(panel, "Title", {0.5f, 1}, {0, -170}, {760, 70});
    controller.StatusWindowLabel = &UiFactory::AddText(title, "", 50, Palette::Caramel);
    GameObject& picture = UiFactory::Object(panel, "Picture", {0.5f, 0.5f}, {0, 40}, {340, 340});
    controller.FakeStatusPanel = &UiFactory::AddImage(picture, "status_0");
    GameObject& name = UiFactory::Object(panel, "Name", {0.5f, 0.5f}, {0, -190}, {700, 70});
    // Drawn on a dark plate so that any status colour (white, black, gold) reads.
    UiFactory::AddImage(name, "button", Palette::Grey);
    GameObject& nameText = UiFactory::Fill(name, "Text", 6);
    controller.FakeStatusLabel = &UiFactory::AddText(nameText, "", 44, Palette::White);

    // Cheering stars stand on one side or the other, turn about with each status.
    GameObject& left = UiFactory::Object(panel, "LeftStars", {0, 0.5f}, {110, 40}, {150, 150});
    UiFactory::AddImage(left, "level_star");
    GameObject& right = UiFactory::Object(panel, "RightStars", {1, 0.5f}, {-110, 40}, {150, 150});
    UiFactory::AddImage(right, "level_star");
    controller.LeftStatusObjects = {&left};
    controller.RightStatusObjects = {&right};

    GameObject& ok = UiFactory::Object(panel, "Close", {0.5f, 0}, {0, 100}, {360, 120});
    UiFactory::AddImage(ok, "button", Palette::Mint, true);
    GameObject& okText = UiFactory::Fill(ok, "Label");
    UiFactory::AddText(okText, "GREAT!", 48, Palette::White);
    auto& close = ok.AddComponent<engine::Button>();
    UiFactory::Bind(close, controller, &Interface::CloseStatusWindow);

    // Points up at the HUD's status picture; placed there when the window opens.
    GameObject& hand = UiFactory::Object(window, "StatusHand", {0.5f, 0.5f}, {0, 0}, {110, 110});
    // The picture hangs 120 units below the root and is 110 high, so its top edge is 65 units
    // under the point where the root is placed and the hand does not cover that point.
    GameObject& handPicture = UiFactory::Object(hand, "Picture", {0.5f, 0.5f}, {0, -120}, {110, 110});
    UiFactory::AddImage(handPicture, "status_hand");
    controller.StatusHandRoot = &hand;

    // Sits on the window itself because the clip changes two of its children, Dimmer and Panel;
    // the controller keeps this animator as its hold on the window.
    auto& animator = window.AddComponent<engine::Animator>();
    animator.AddState("Show", ShowClip());
    window.AddComponent<StatusWindowCloser>();
    controller.StatusWindow = &animator;
    window.SetActive(false);
}

}  // namespace scene
