#include "game/UI/Buttons/MoneyForLevelUpAdsButton.h"

#include "game/MarrowbyMore/Scripts/Shell/MarrowbyMore.h"

void MoneyForLevelUpAdsButton::AfterCredit() {
    if (auto* promo = MarrowbyGames::CrossPromo::MarrowbyMore::Instance()) promo->Hide();
}
