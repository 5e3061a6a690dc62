/*
 * Shares one client with the host and drives it from Poll. Poll first starts a reachability check
 * if one is due and none is running, then lets the client work. The check's callback clears
 * checking_ and passes the answer on to HostServices.
 */
#include "app/HttpService.h"

#include "engine/services/Host.h"
#include "engine/services/HostServices.h"
#include "engine/services/Log.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebHttpClient.h"
#else
#include "platform/LazyHttpClient.h"
#endif

namespace app {

namespace {

constexpr double ReachabilityTimeoutSeconds = 5;

}  // namespace

HttpService::HttpService(engine::Host& host, std::string servicesUrl)
    : client_(std::make_shared<Client>()), servicesUrl_(std::move(servicesUrl)) {
    host.Install<engine::HttpClient>(client_);
    if (!servicesUrl_.empty()) engine::Log::Info("services at " + servicesUrl_);
}

void HttpService::Poll() {
    if (!servicesUrl_.empty() && !checking_) {
        const auto now = std::chrono::steady_clock::now();
        // nextCheck_ starts at the clock's epoch, so the first Poll checks at once.
        if (now >= nextCheck_) {
            // Set before the call, so that a callback run inside CheckReachable would still leave
            // the flag false.
            checking_ = true;
            nextCheck_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(ReachabilityEverySeconds));
            client_->CheckReachable(servicesUrl_, ReachabilityTimeoutSeconds, [this](bool reachable) {
                checking_ = false;
                // Logs only a change of answer, not every check.
                if (reachable != engine::HostServices::NetworkReachable()) {
                    engine::Log::Info(std::string("services ") + (reachable ? "reachable" : "not reachable"));
                }
                engine::HostServices::SetNetworkReachable(reachable);
            });
        }
    }
    client_->Poll();
}

void HttpService::Settle() {
#ifndef __EMSCRIPTEN__
    while (client_->InFlight() > 0) {
        client_->WaitForActivity(10);
        client_->Poll();
    }
#endif
}

bool HttpService::Waiting() const {
#ifdef __EMSCRIPTEN__
    return client_->Unanswered() > 0;
#else
    return client_->InFlight() > 0;
#endif
}

}  // namespace app
