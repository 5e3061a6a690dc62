/*
 * Shows the rating dialog, registers who hears its answer, and gives it the store link built from
 * the package identifier.
 */
#include "game/Quillmark/Libs/RateUs/RateUs.h"

#include "game/Quillmark/Libs/RateUs/RateDialog.h"
#include "engine/services/HostServices.h"
#include "engine/services/Log.h"

namespace Quillmark::RateUs {

void RateUs::Show(Callback callback) {
    if (!callback) callback = &RateUs::RateUsCallback;
    // Registered before the dialog is made, so the handler stays in the list even if Create
    // throws.
    RateDialog::AddHandler(std::move(callback));
    RateDialog& dialog = RateDialog::Create(Title, Message, RateLabel, LaterLabel, DeclineLabel);
    // Create takes just the texts; Answer reads this link when Rate is pressed.
    dialog.appLink = "market://details?id=" + engine::HostServices::PackageIdentifier();
}

void RateUs::RateUsCallback(RateUsMessageState state) {
    switch (state) {
        case RateUsMessageState::RATED: engine::Log::Info("Rate Button pressed"); break;
        case RateUsMessageState::REMIND: engine::Log::Info("Remind Button pressed"); break;
        case RateUsMessageState::DECLINED: engine::Log::Info("Declined Button pressed"); break;
        default: break;
    }
}

}  // namespace Quillmark::RateUs
