#pragma once
#include <string>

#include "engine/core/GameObject.h"

// The settings rows that take the saves out of the game and bring them back, shown only where the
// host has a way to hand files over (engine::SaveTransfer). What the host answers is told in a
// toast; a successful import restarts the game, so it says nothing.
class SaveTransferSettings : public engine::ComponentOf<SaveTransferSettings> {
public:
    static constexpr const char* Exported = "Save exported";

    // Click handlers.
    void ExportSave();
    void ImportSave();
};
