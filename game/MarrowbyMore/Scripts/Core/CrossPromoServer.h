#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "game/MarrowbyMore/Scripts/Core/CrossPromoClasses.h"

namespace MarrowbyGames::CrossPromo {
class MarrowbyMore;
}

namespace MarrowbyGames::CrossPromo::Core {

// The client of the cross-promotion server: the advert request, the impression and click reports,
// and the geolocation lookup whose answer rides along on every request. Each request is a task of
// the widget (the shell), so it ends with it.
struct CrossPromoServer {
    // Parameter pairs in the order they are sent.
    using Params = std::vector<std::pair<std::string, std::string>>;
    using Callback = std::function<void(const std::string&)>;

    struct Interaction {
        // One GET of server/branch/package?pairs, with ip, geo and os after the caller's pairs. The
        // callback gets the answer only when one came with a good status.
        static engine::Task Send(MarrowbyMore& shell, std::string branch, Params params, Callback callback);
        // Asks for an advert and keeps it as MarrowbyMore::CurrentAd; an answer that is not an
        // advert leaves the one before. Tells the shell whether an answer that reads came.
        static engine::Task GetAd(MarrowbyMore& shell);

        static std::string Address(std::string_view server, std::string_view branch, std::string_view package,
                                   const Params& params);
    };

    struct UserDevice {
        // Fills Analytics::UserGeoData once a run; a failed or missing lookup leaves the fallback.
        static engine::Task GetGeoInformation(MarrowbyMore& shell);
    };

    struct Analytics {
        // The device's public address and country, as the geolocation service saw them.
        static CrossPromoClasses::GeoData& UserGeoData();

        // Fire and forget, on MarrowbyMore::Instance(); nothing without a widget.
        static void SendImpression();
        static void SendClick();
    };
};

}  // namespace MarrowbyGames::CrossPromo::Core
