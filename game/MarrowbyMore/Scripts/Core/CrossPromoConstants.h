#pragma once

namespace MarrowbyGames::CrossPromo::Core {

// Branches of the cross-promotion server. The server's address is not among them: it is a
// setting of the widget in the scene (MarrowbyMore::ServerAdress), empty unless a services
// server is given.
struct CrossPromoConstants {
    static constexpr const char* AdBranch = "ad/";
    static constexpr const char* ImpressionBranch = "cpm/";
    static constexpr const char* ClickBranch = "cpc/";
    static constexpr const char* EmptyBranch = "";
    // What the server answers for a GET to the geolocation service's base.
    static constexpr const char* GeoPath = "/json";
    static constexpr const char* Os = "android";
};

}  // namespace MarrowbyGames::CrossPromo::Core
