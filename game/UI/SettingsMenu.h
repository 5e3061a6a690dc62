#pragma once
#include "game/Quillmark/Libs/Settings/SettingsButtonPreset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/IDumpFields.h"

class RateOffer;

// The HUD's settings button and the pop-up it opens: the sound and vibration switches and the
// rate prompt. The switches live in the kit (xSettings); vibration follows its switch from the
// start of the run, and each toggle buzzes lightly when vibration is on.
class SettingsMenu : public engine::ComponentOf<SettingsMenu>, public engine::IDumpFields {
public:
    // Scene configuration: the pop-up (inactive while closed) and the switches' pairs inside it.
    engine::Handle<engine::GameObject> window;
    Quillmark::Modules::Settings::SettingsButtonPreset soundButtons;
    Quillmark::Modules::Settings::SettingsButtonPreset vibroButtons;
    engine::Handle<RateOffer> rateOffer;

    void Start() override;

    // Click handlers.
    void Open();
    void Close();
    void ToggleSound();
    void ToggleVibro();
    void Rate();

    bool IsOpen() const;
    // "settings": the two switches and whether the pop-up is open.
    void AddDumpFields(nlohmann::json& entry) const override;
};
