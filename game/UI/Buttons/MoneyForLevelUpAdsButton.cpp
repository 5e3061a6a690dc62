/*
 * Once the reward is credited, hides the cross-promotion and redraws the HUD status, skipping
 * whichever is absent.
 */
#include "game/UI/Buttons/MoneyForLevelUpAdsButton.h"

#include "game/MarrowbyMore/Scripts/Shell/MarrowbyMore.h"
#include "game/UI/Interface.h"

void MoneyForLevelUpAdsButton::AfterCredit() {
    if (auto* promo = MarrowbyGames::CrossPromo::MarrowbyMore::Instance()) promo->Hide();
    if (Interface* hud = Interface::Instance()) hud->DrawStatus();
}
