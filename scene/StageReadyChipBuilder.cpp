/*
 * Lays a holder over the whole floor for the StageReadyChip component and hangs from its bottom
 * edge a clickable pill with a text, both handed to the component along with the scroll view.
 */
#include "scene/StageReadyChipBuilder.h"

#include "game/UI/StageReadyChip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "scene/Palette.h"
#include "scene/UiFactory.h"

namespace scene {

void StageReadyChipBuilder::Build(engine::GameObject& floor, engine::ScrollRect& scroll) {
    // No graphic of its own: the floor under it still takes drags and clicks.
    engine::GameObject& holder = UiFactory::Fill(floor, "StageReadyChip");
    engine::GameObject& chip = UiFactory::Object(holder, "Chip", {0.5f, 0}, {0, 16}, {460, 84});
    UiFactory::AddImage(chip, "button", Palette::Mint, true);
    auto& button = chip.AddComponent<engine::Button>();
    engine::GameObject& text = UiFactory::Fill(chip, "Text");
    auto& label = UiFactory::AddText(text, "", 36, Palette::White);
    // The component sits on the holder rather than the pill, so its own object stays active if the
    // pill is switched off.
    auto& watch = holder.AddComponent<StageReadyChip>();
    watch.scroll = &scroll;
    watch.chip = &chip;
    watch.label = &label;
    UiFactory::Bind(button, watch, &StageReadyChip::ScrollToStage);
}

}  // namespace scene
