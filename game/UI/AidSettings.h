#pragma once
#include "game/Quillmark/Libs/Settings/SettingsButtonPreset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}
#include "engine/ui/IDumpFields.h"

// The settings rows that help the player without touching the game: the battery saver switch and the
// text size, which every label of the canvas follows.
// Each row shows the stored value when the scene starts and after every tap.
class AidSettings : public engine::ComponentOf<AidSettings>, public engine::IDumpFields {
public:
    // Scene configuration: the saver switch's pair of objects.
    Quillmark::Modules::Settings::SettingsButtonPreset saverButtons;
    // The text size button's label ("125 %").
    engine::Handle<engine::Text> textSizeLabel;

    void Start() override;

    // Click handlers.
    void ToggleSaver();
    void NextTextSize();

    // "aids": the stored values, as the rows show them.
    void AddDumpFields(nlohmann::json& entry) const override;

private:
    void Redraw();
};
