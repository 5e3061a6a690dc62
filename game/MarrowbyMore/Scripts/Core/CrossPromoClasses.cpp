/*
 * Turns the JSON answers of the two services into records. Object accepts the text only as a JSON
 * object, Read then copies one key at a time, and each Parse builds a local record that is
 * returned only when every key fitted. The first failure fills the error text and drops the partly
 * read record.
 */
#include "game/MarrowbyMore/Scripts/Core/CrossPromoClasses.h"

#include <nlohmann/json.hpp>

#include "game/MarrowbyMore/Scripts/Core/QueryText.h"

namespace MarrowbyGames::CrossPromo::Core {

namespace {

using nlohmann::json;

// Reads `key` of `object` into `out` when present; false (with the reason) when it holds another type.
template <class T>
bool Read(const json& object, const char* key, T& out, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    // Only bool and std::string fields work here: anything that is not bool is tested as a string.
    // The test comes before get, which would throw on a mismatch.
    const bool fits = std::is_same_v<T, bool> ? it->is_boolean() : it->is_string();
    if (!fits) {
        error = std::string("\"") + key + "\" is " + it->type_name();
        return false;
    }
    out = it->template get<T>();
    return true;
}

std::optional<json> Object(std::string_view text, std::string& error) {
    // The false turns exceptions off, so broken text comes back as a discarded value.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        error = std::string("a JSON ") + parsed.type_name() + ", not an object";
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

// Read from the address on each call and empty when the parameter is absent; "?campaignId=42"
// gives "42".
std::string CrossPromoClasses::AdPreset::CampaignID() const { return QueryText::Value(ImpressionURL, "campaignId"); }

std::string CrossPromoClasses::AdPreset::TargetAppURL() const { return QueryText::Value(ClickURL, "to"); }

std::optional<CrossPromoClasses::AdPreset> CrossPromoClasses::AdPreset::Parse(std::string_view text, std::string& error) {
    const auto object = Object(text, error);
    if (!object) return std::nullopt;
    AdPreset ad;
    // The || chain stops at the first key that fails, so error names that key.
    if (!Read(*object, "success", ad.Success, error) || !Read(*object, "impUrl", ad.ImpressionURL, error) ||
        !Read(*object, "clickUrl", ad.ClickURL, error)) {
        return std::nullopt;
    }
    // A missing or null "data" still gives an advert, with empty content texts.
    if (const auto data = object->find("data"); data != object->end() && !data->is_null()) {
        if (!data->is_object()) {
            error = std::string("\"data\" is ") + data->type_name();
            return std::nullopt;
        }
        if (!Read(*data, "videoUrl", ad.Content.VideoURL, error) || !Read(*data, "adTitle", ad.Content.GameTitle, error) ||
            !Read(*data, "adButton", ad.Content.ButtonTitle, error)) {
            return std::nullopt;
        }
    }
    return ad;
}

std::optional<CrossPromoClasses::GeoData> CrossPromoClasses::GeoData::Parse(std::string_view text, std::string& error) {
    const auto object = Object(text, error);
    if (!object) return std::nullopt;
    GeoData geo;
    if (!Read(*object, "status", geo.Status, error) || !Read(*object, "countryCode", geo.CountryCode, error) ||
        !Read(*object, "query", geo.IpAddress, error)) {
        return std::nullopt;
    }
    return geo;
}

}  // namespace MarrowbyGames::CrossPromo::Core
