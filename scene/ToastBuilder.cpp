#include "scene/ToastBuilder.h"

#include "game/UI/Toast.h"
#include "scene/Palette.h"
#include "scene/UiFactory.h"

namespace scene {

void ToastBuilder::Build(engine::GameObject& canvas) {
    // Low on the screen, over the floor's lowest row and clear of the bar and the banner.
    engine::GameObject& o = UiFactory::Object(canvas, Name, {0.5f, 0}, {0, 560}, {980, 170});
    auto& plate = UiFactory::AddImage(o, "", {Palette::Espresso.r, Palette::Espresso.g, Palette::Espresso.b, 0.92f});
    plate.raycastTarget = false;
    engine::GameObject& text = UiFactory::Fill(o, "Text", 20);
    auto& label = UiFactory::AddText(text, "", 38, Palette::Cream);
    auto& toast = o.AddComponent<Toast>();
    toast.label = &label;
    toast.plate = &plate;
}

}  // namespace scene
