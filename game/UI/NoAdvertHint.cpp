/*
 * Answers a tap with a toast when no rewarded advert is ready, and stays quiet when one is.
 */
#include "game/UI/NoAdvertHint.h"

#include "game/AdsController.h"
#include "game/UI/Toast.h"
#include "engine/services/HostServices.h"

void NoAdvertHint::OnPointerClick(engine::PointerEventData& /*eventData*/) {
    const AdsController* ads = AdsController::Instance();
    if (ads && ads->IsRewardedReady()) return;
    // The developer mode grants without adverts.
    if (engine::HostServices::DeveloperMode()) return;
    Toast::Show(Message);
}
