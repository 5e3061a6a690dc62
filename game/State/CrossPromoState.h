#pragma once
#include "game/MarrowbyMore/Scripts/Core/CrossPromoClasses.h"
#include "game/MarrowbyMore/Scripts/Core/CrossPromoEnums.h"

// What the cross-promotion widget knows across its objects in one run: its status, the advert
// last received and the device's location. The run's host owns it, so a second run in the same
// process starts offline with no advert and no location; the widget's static names reach the one
// installed.
class CrossPromoState {
public:
    MarrowbyGames::CrossPromo::Core::CrossPromoEnums::CrossPromoStatus status =
        MarrowbyGames::CrossPromo::Core::CrossPromoEnums::CrossPromoStatus::Offline;
    MarrowbyGames::CrossPromo::Core::CrossPromoClasses::AdPreset currentAd;
    MarrowbyGames::CrossPromo::Core::CrossPromoClasses::GeoData userGeoData;

    // The state the host installed. Throws std::logic_error when none is: every run has its host.
    static CrossPromoState& Current();
};
