#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/ads/AdSdk.h"

// Reports the revenue of every rewarded advert to the maker's revenue endpoint: one GET a
// revenue-paid event, fire and forget, its answer only logged. The advert manager starts it once
// the SDK is initialized. With no address set it stays quiet.
class AdRevenueReport {
public:
    // Subscribes to the SDK's rewarded revenue-paid event. baseUrl is scheme and host without a
    // trailing slash; empty: nothing is ever sent, which one info line says.
    void Start(engine::AdSdk& sdk, std::string baseUrl);
    // Unsubscribes, if the SDK it started on is still the installed one.
    void Stop();
    ~AdRevenueReport() { Stop(); }

    // The revenue-paid handler; the ad-unit id is not read.
    void OnRevenuePaid(const std::string& adUnitId, const engine::AdInfo& info);

    // The device's advertising id, read afresh every time and masked in the log from then on; throws
    // when the host cannot tell it.
    static std::string GetAaid();

    // The general number format of "en-US": at most 15 significant digits, no trailing zeros, "."
    // and no grouping; exponent form below 0.0001 (5E-05) and from 1E+15.
    static std::string FormatRevenue(double revenue);
    // UTF-8 bytes; letters, digits and - . _ as they are, every other byte as %XX.
    static std::string UrlEncode(std::string_view value);
    // The first four characters and "...": what log lines show of the advertising id.
    static std::string MaskId(std::string_view id);
    static std::string Address(std::string_view baseUrl, std::string_view bundle, std::string_view revenue,
                               std::string_view country, std::string_view network, std::string_view precision,
                               std::string_view idfa);

private:
    engine::AdSdk* sdk_ = nullptr;
    engine::ScopedConnection subscription_;
    std::string url_;
};
