#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace MarrowbyGames::CrossPromo::Core {

// The records the cross-promotion server and the geolocation service answer with. A key that is
// missing keeps its default; an answer that is not a JSON object, or holds a key of the wrong
// type, is no answer at all (Parse says why).
struct CrossPromoClasses {
    struct AdDataPreset {
        std::string VideoURL;      // "videoUrl": path on the server, beginning with "/"
        std::string GameTitle;     // "adTitle"
        std::string ButtonTitle;   // "adButton"
    };

    struct AdPreset {
        bool Success = false;        // "success"
        std::string ImpressionURL;   // "impUrl": query text with the campaign id
        std::string ClickURL;        // "clickUrl": query text with the store address
        AdDataPreset Content;        // "data"

        std::string CampaignID() const;     // "campaignId" of ImpressionURL
        std::string TargetAppURL() const;   // "to" of ClickURL

        static std::optional<AdPreset> Parse(std::string_view json, std::string& error);
    };

    struct GeoData {
        static constexpr const char* Success = "success";
        std::string Status;        // "status"
        std::string CountryCode;   // "countryCode"
        std::string IpAddress;     // "query"

        bool Empty() const { return Status.empty() && CountryCode.empty() && IpAddress.empty(); }
        // What every request carries when the lookup failed.
        static GeoData Fallback() { return {"Error", "None", "0.0.0.0"}; }

        static std::optional<GeoData> Parse(std::string_view json, std::string& error);
    };
};

}  // namespace MarrowbyGames::CrossPromo::Core
