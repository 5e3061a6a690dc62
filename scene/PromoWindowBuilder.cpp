/*
 * Assembles the advert card at the bottom of a pop-up and connects it to the MarrowbyMore widget.
 * The widget sits on the root, while all that is visible hangs from a child window, so the window
 * can be hidden without switching off the widget or the launcher. Once the parts exist the widget
 * receives pointers to them, and the launcher is added last.
 */
#include "scene/PromoWindowBuilder.h"

#include "engine/ui/RawImage.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "game/MarrowbyMore/Scripts/Shell/CrossPromoLauncher.h"
#include "game/MarrowbyMore/Scripts/Shell/MarrowbyMore.h"
#include "scene/Palette.h"
#include "scene/UiFactory.h"

namespace scene {

using engine::GameObject;
using MarrowbyGames::CrossPromo::MarrowbyMore;

namespace {

// As wide as the panel above it.
constexpr engine::Vector2 CardSize{920, 320};
// The height is the card's 320 less a Margin of 20 above and below.
constexpr engine::Vector2 VideoSize{498, 280};   // 16:9
constexpr float Margin = 20;

}  // namespace

MarrowbyMore& PromoWindowBuilder::Build(GameObject& popup, const std::string& servicesUrl) {
    // Below the level-up panel, over the dimmer.
    GameObject& root = UiFactory::Object(popup, "MarrowbyMore", {0.5f, 0}, {0, Margin + CardSize.y / 2}, CardSize);
    auto& widget = root.AddComponent<MarrowbyMore>();
    widget.ServerAdress = servicesUrl;
    widget.GeoLocationAdress = servicesUrl;

    GameObject& window = UiFactory::Fill(root, "Window");
    UiFactory::AddImage(window, "panel", Palette::Espresso, true);
    auto& click = window.AddComponent<engine::Button>();
    UiFactory::Bind(click, widget, &MarrowbyMore::Click);

    GameObject& video = UiFactory::Object(window, "Video", {0, 0.5f}, {Margin + VideoSize.x / 2, 0}, VideoSize);
    auto& image = video.AddComponent<engine::RawImage>();
    auto& player = video.AddComponent<engine::VideoPlayer>();
    player.isLooping = true;
    player.targetImage = &image;

    // The right-hand column, beside the video.
    const float column = Margin + VideoSize.x + (CardSize.x - VideoSize.x - 2 * Margin) / 2;
    // With these sizes column is 709 and columnWidth 362, so the title spans 528 to 890, clear of
    // the video that ends at 518.
    const float columnWidth = CardSize.x - VideoSize.x - 3 * Margin;
    GameObject& title = UiFactory::Object(window, "GameTitle", {0, 0.5f}, {column, 70}, {columnWidth, 80});
    auto& titleText = UiFactory::AddText(title, "", 46, Palette::Cream);

    GameObject& button = UiFactory::Object(window, "Button", {0, 0.5f}, {column, -65}, {340, 120});
    UiFactory::AddImage(button, "button", Palette::Mint, true);
    auto& buttonClick = button.AddComponent<engine::Button>();
    // The button's image takes the clicks over its own area, so it needs the same binding as the
    // card.
    UiFactory::Bind(buttonClick, widget, &MarrowbyMore::Click);
    GameObject& label = UiFactory::Fill(button, "Label");
    auto& labelText = UiFactory::AddText(label, "", 50, Palette::White);

    widget.CrossPromoPlayer = &player;
    widget.VideoPlayerWindow = &window;
    widget.GameTitle = &titleText;
    widget.ButtonTitle = &labelText;
    // After the widget: its OnEnable resets the state before the launcher counts down.
    root.AddComponent<MarrowbyGames::CrossPromo::CrossPromoLauncher>();
    return widget;
}

}  // namespace scene
