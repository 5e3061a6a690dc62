/*
 * Hands the two settings clicks to the host's save transfer and turns its answers into toasts.
 * Without a transfer, a click only logs a warning.
 */
#include "game/UI/SaveTransferSettings.h"

#include "engine/services/Log.h"
#include "engine/services/SaveTransfer.h"
#include "game/UI/Toast.h"

void SaveTransferSettings::ExportSave() {
    engine::SaveTransfer* transfer = engine::SaveTransfer::Current();
    if (!transfer) {
        engine::Log::Warning("save export asked for, but this host has no way to hand a file over");
        return;
    }
    // The callback captures nothing, so the answer does not depend on this component still
    // existing.
    transfer->Export([](bool ok, const std::string& message) { Toast::Show(ok ? Exported : message); });
}

void SaveTransferSettings::ImportSave() {
    engine::SaveTransfer* transfer = engine::SaveTransfer::Current();
    if (!transfer) {
        engine::Log::Warning("save import asked for, but this host has no way to hand a file over");
        return;
    }
    transfer->Import([](bool ok, const std::string& message) {
        if (!ok) Toast::Show(message);
    });
}
