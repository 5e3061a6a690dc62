/*
 * Builds and sends the widget's GET requests and keeps what comes back in the run's
 * CrossPromoState. The widget awaits the geolocation lookup before it asks for an advert, because
 * Send copies the stored address and country into each request. Impression and click reports go
 * through the same Send with no callback, so their answers are only logged. The requests run as
 * coroutines started on the widget.
 */
#include "game/MarrowbyMore/Scripts/Core/CrossPromoServer.h"
#include "game/State/CrossPromoState.h"

#include "engine/net/HttpClient.h"
#include "engine/services/HostServices.h"
#include "engine/services/Log.h"
#include "game/MarrowbyMore/Scripts/Core/CrossPromoConstants.h"
#include "game/MarrowbyMore/Scripts/Core/QueryText.h"
#include "game/MarrowbyMore/Scripts/Shell/MarrowbyMore.h"

namespace MarrowbyGames::CrossPromo::Core {

CrossPromoClasses::GeoData& CrossPromoServer::Analytics::UserGeoData() { return CrossPromoState::Current().userGeoData; }

std::string CrossPromoServer::Interaction::Address(std::string_view server, std::string_view branch,
                                                   std::string_view package, const Params& params) {
    std::string query = "?";
    for (const auto& [name, value] : params) query += name + "=" + QueryText::Encode(value) + "&";
    // Drops the last "&", or the "?" itself when there are no pairs.
    query.pop_back();
    return std::string(server) + "/" + std::string(branch) + std::string(package) + query;
}

// Branch and params are taken by value so that the coroutine owns them while it waits; callers
// pass temporaries.
engine::Task CrossPromoServer::Interaction::Send(MarrowbyMore& shell, std::string branch, Params params,
                                                 Callback callback) {
    const CrossPromoClasses::GeoData& geo = Analytics::UserGeoData();
    params.emplace_back("ip", geo.IpAddress);
    params.emplace_back("geo", geo.CountryCode);
    params.emplace_back("os", CrossPromoConstants::Os);
    const std::string address = Address(shell.ServerAdress, branch, engine::HostServices::PackageIdentifier(), params);
    engine::Log::Info("Server Request: " + address);

    engine::HttpRequest request{.url = address, .maxBytes = engine::HttpRequest::TextCap};
    const engine::HttpResponse response = co_await engine::HttpClient::Get(std::move(request));
    // A failure ends the task without running the callback, so GetAd's answered flag stays false.
    if (!response.ok) {
        // Whether the server answered with an error status, or no answer came at all.
        engine::Log::Warning(response.httpError ? "True" : "False");
        co_return;
    }
    if (callback) callback(response.Text());
    engine::Log::Info("Server Responce: " + engine::Log::Outside(response.Text()));
}

engine::Task CrossPromoServer::Interaction::GetAd(MarrowbyMore& shell) {
    // Cleared first, so that an earlier success cannot make a failed request look answered.
    shell.AdRequestAnswered(false);
    // The shell outlives its tasks, and the callback runs inside one of them.
    engine::Task send = Send(shell, CrossPromoConstants::AdBranch, {}, [&shell](const std::string& answer) {
        std::string error;
        if (auto ad = CrossPromoClasses::AdPreset::Parse(answer, error)) {
            // Replaced only after a successful parse; otherwise LaunchTask still finds the earlier
            // advert and may play it.
            MarrowbyMore::CurrentAd() = std::move(*ad);
            shell.AdRequestAnswered(true);
        } else {
            engine::Log::Error("Cross-promotion advert not read: " + error);
        }
    });
    shell.StartCoroutine(send);
    // LaunchTask reads CurrentAd and the answered flag right after this task, so it must not end
    // before the callback has run.
    co_await send;
}

engine::Task CrossPromoServer::UserDevice::GetGeoInformation(MarrowbyMore& shell) {
    // A location already stored, looked up or fallback, is kept and no request is made.
    if (!Analytics::UserGeoData().Empty()) co_return;
    if (shell.GeoLocationAdress.empty()) {
        engine::Log::Info("Geolocation off: no service address set");
    } else {
        engine::HttpRequest request{.url = shell.GeoLocationAdress + CrossPromoConstants::GeoPath,
                                    .maxBytes = engine::HttpRequest::TextCap};
        const engine::HttpResponse response = co_await engine::HttpClient::Get(std::move(request));
        if (!response.ok) {
            engine::Log::Warning(engine::Log::Outside(response.error));
        } else {
            std::string error;
            if (auto geo = CrossPromoClasses::GeoData::Parse(response.Text(), error)) {
                Analytics::UserGeoData() = std::move(*geo);
            } else {
                engine::Log::Error("Geolocation answer not read: " + error);
            }
            engine::Log::Info(engine::Log::Outside(response.Text()));
        }
    }
    // Reached after every outcome of the lookup, so it also covers an answer that parsed but came
    // out empty.
    if (Analytics::UserGeoData().Empty()) Analytics::UserGeoData() = CrossPromoClasses::GeoData::Fallback();
}

// The campaign is copied into the parameters here, so an advert that arrives while the report is
// under way does not change it.
void CrossPromoServer::Analytics::SendImpression() {
    MarrowbyMore* shell = MarrowbyMore::Instance();
    if (!shell) return;
    shell->StartCoroutine(Interaction::Send(*shell, CrossPromoConstants::ImpressionBranch,
                                            {{"campaignId", MarrowbyMore::CurrentAd().CampaignID()}}, nullptr));
}

void CrossPromoServer::Analytics::SendClick() {
    MarrowbyMore* shell = MarrowbyMore::Instance();
    if (!shell) return;
    shell->StartCoroutine(Interaction::Send(*shell, CrossPromoConstants::ClickBranch,
                                            {{"campaignId", MarrowbyMore::CurrentAd().CampaignID()},
                                             {"to", MarrowbyMore::CurrentAd().TargetAppURL()}},
                                            nullptr));
}

}  // namespace MarrowbyGames::CrossPromo::Core
