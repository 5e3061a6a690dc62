/*
 * Turns each rewarded revenue-paid event of the SDK into one GET request. Start stores the address
 * and the SDK and connects OnRevenuePaid, which gathers the event's revenue, network and
 * precision, the SDK's country code, the package name and the advertising id, then has Address
 * join them into a query. FormatRevenue and UrlEncode make the values fit for a URL, while MaskId
 * shortens the id for the log. Between events the only state is the address, the SDK pointer and
 * the subscription, so reports don't depend on one another.
 */
#include "game/AdRevenueReport.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/net/HttpClient.h"
#include "engine/services/AdvertisingId.h"
#include "engine/services/HostServices.h"
#include "engine/services/Log.h"

namespace {

// The endpoint answers a line of text; anything longer is not an answer of ours.
constexpr size_t AnswerCap = 16 * 1024;

}  // namespace

void AdRevenueReport::Start(engine::AdSdk& sdk, std::string baseUrl) {
    // Dropping the earlier subscription first keeps a second Start from reporting each advert
    // twice, and makes an empty address switch a running report off.
    Stop();
    if (baseUrl.empty()) {
        engine::Log::Info("Ad revenue report off: no endpoint address set");
        return;
    }
    url_ = std::move(baseUrl);
    sdk_ = &sdk;
    // The handler captures a bare this, so the connection must not outlive the object; the
    // destructor's Stop ends it.
    subscription_ = sdk.Rewarded.OnAdRevenuePaid.Connect(
        [this](const std::string& adUnitId, const engine::AdInfo& info) { OnRevenuePaid(adUnitId, info); });
}

void AdRevenueReport::Stop() {
    subscription_.Disconnect();
    sdk_ = nullptr;
}

void AdRevenueReport::OnRevenuePaid(const std::string&, const engine::AdInfo& info) {
    // Start with an empty address leaves an older url_ in place, so the null sdk_ is what marks a
    // stopped report.
    if (url_.empty() || !sdk_) return;
    const engine::AdSdkConfiguration configuration = sdk_->GetSdkConfiguration();
    const std::string revenue = FormatRevenue(info.revenue);
    const std::string bundle = engine::HostServices::PackageIdentifier();
    std::string aaid;
    try {
        aaid = GetAaid();
    } catch (const std::exception& e) {
        // Without the id the report of this advert is dropped.
        engine::Log::Error(std::string("AAID: cannot be read: ") + e.what());
        return;
    }
    engine::Log::Error("AAID: " + MaskId(aaid));
    const std::string address =
        Address(url_, bundle, revenue, configuration.countryCode, info.networkName, info.revenuePrecision, aaid);
    // The address is built again with the masked id; the full one goes only into the request.
    engine::Log::Error("Revenue request: " + Address(url_, bundle, revenue, configuration.countryCode,
                                                     info.networkName, info.revenuePrecision, MaskId(aaid)));
    engine::HttpClient* client = engine::HttpClient::Current();
    if (!client) {
        engine::Log::Warning("Revenue request not sent: no web client");
        return;
    }
    // The completion touches nothing of ours: the report may be gone by then.
    client->Send({.url = address, .maxBytes = AnswerCap}, [](const engine::HttpResponse& response) {
        // A failed request leaves no line here and is not repeated.
        if (response.ok) engine::Log::Error("Response = " + engine::Log::Outside(response.Text()));
    });
}

std::string AdRevenueReport::FormatRevenue(double revenue) {
    if (std::isnan(revenue)) return "NaN";
    if (std::isinf(revenue)) return revenue > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal too, so it also gives "0" without a sign.
    if (revenue == 0) return "0";
    // 15 significant digits, rounded once, then laid out as the general format does. to_chars
    // ignores the C locale, so a device set to a decimal comma still sends a point.
    char buffer[40];
    // Rounding comes before the exponent is read, since it can raise it: 999999999999999.9 becomes
    // 1.00000000000000e+15 and so takes the exponent form.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, revenue, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));   // [-]d.ddde[+-]XX
    const size_t e = text.find('e');
    int exponent = 0;
    // from_chars accepts a minus but no plus, so a plus is skipped together with the 'e'.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    const bool negative = text[0] == '-';
    std::string digits;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent > -5 && exponent < 15) {
        if (exponent < 0) {
            // 0.0125 has digits 125 and exponent -2: one zero after the point, then the digits.
            out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
            // 1500 has digits 15 and exponent 3: four places are needed, so two zeros are added.
            out += digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
        } else {
            // 12.5 has digits 125 and exponent 1: the point goes after the second digit.
            out += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char exp[16];
    // The exponent has at least two digits: E-05, E+15, E+100.
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + exp;
}

std::string AdRevenueReport::UrlEncode(std::string_view value) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        // A plain char may be negative for bytes from 0x80 up, and c >> 4 would then index outside
        // Hex. As unsigned, 0xC3 gives %C3.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

std::string AdRevenueReport::MaskId(std::string_view id) { return std::string(id.substr(0, 4)) + "..."; }

// baseUrl goes in unencoded, since its colon and slashes must survive; the other values are
// encoded, so an & or = inside one can't split the query.
std::string AdRevenueReport::Address(std::string_view baseUrl, std::string_view bundle, std::string_view revenue,
                                     std::string_view country, std::string_view network, std::string_view precision,
                                     std::string_view idfa) {
    return std::string(baseUrl) + "/rt-revenue-api/?bundle=" + UrlEncode(bundle) + "&revenue=" + UrlEncode(revenue) +
           "&country=" + UrlEncode(country) + "&network=" + UrlEncode(network) + "&precision=" +
           UrlEncode(precision) + "&idfa=" + UrlEncode(idfa);
}

std::string AdRevenueReport::GetAaid() {
    std::string id = engine::AdvertisingId::Current().Read();
    // Whatever provider is installed: a server that echoes its request must not put the id in the log.
    engine::Log::AddSecret(id);
    return id;
}
