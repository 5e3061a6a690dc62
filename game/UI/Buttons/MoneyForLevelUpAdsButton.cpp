#include "game/UI/Buttons/MoneyForLevelUpAdsButton.h"

#include "game/MarrowbyMore/Scripts/Shell/MarrowbyMore.h"

void MoneyForLevelUpAdsButton::AfterCredit() {
    if (MarrowbyMore* promo = MarrowbyMore::Instance()) promo->Hide();
}
