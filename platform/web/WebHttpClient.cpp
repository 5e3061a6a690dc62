/*
 * Requests go to the browser's fetch through the crema_fetch_ calls, and their results are
 * collected by polling. Send and CheckReachable both end in Start, which files the request in
 * requests_ under a new id and hands it to the page. Poll first lets TakeResults copy the arrived
 * results into those entries and mark them done, then removes each done entry and runs its
 * callback. Nothing completes unless Poll is called.
 */
#include "platform/web/WebHttpClient.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/services/Log.h"

extern "C" {
// platform/web/network.js
int crema_fetch_open();
void crema_fetch_close(int handle);
void crema_fetch_start(int handle, double id, const char* url, double maxBytes, double connectMs, double totalMs,
                       int follow, int reach);
void crema_fetch_cancel(int handle, double id);
int crema_fetch_unanswered(int handle);
double crema_fetch_next(int handle, int* fields);
void crema_fetch_take(int handle, char* body, char* error, char* finalUrl);
}

namespace platform {

namespace {

bool AllowedScheme(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https";
}

// Log lines name the address without its query: the query may carry a player's identifier.
std::string WithoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

// Rounds up, so a short limit never becomes 0: 0.0004 s gives 1 ms and 1.5 s gives 1500. Zero,
// negative and NaN limits also give 1, and the longest is one day.
double Milliseconds(double seconds) {
    if (!(seconds > 0)) return 1;
    return std::min(std::ceil(seconds * 1000.0), 24.0 * 3600 * 1000);
}

}  // namespace

WebHttpClient::WebHttpClient() : handle_(crema_fetch_open()) {}

// Whatever is still running is aborted; its results are dropped.
WebHttpClient::~WebHttpClient() { crema_fetch_close(handle_); }

WebHttpClient::RequestId WebHttpClient::Send(engine::HttpRequest request, Callback callback) {
    Request r;
    r.url = request.url;
    r.callback = std::move(callback);
    return Start(std::move(r), request, false);
}

WebHttpClient::RequestId WebHttpClient::CheckReachable(std::string url, double timeoutSeconds,
                                                       std::function<void(bool)> callback) {
    // The one timeout bounds both the connection and the whole exchange, and redirects are not
    // followed. limits copies the address before r takes the string by move.
    engine::HttpRequest limits;
    limits.url = url;
    limits.connectTimeoutSeconds = timeoutSeconds;
    limits.totalTimeoutSeconds = timeoutSeconds;
    limits.maxRedirects = 0;
    Request r;
    r.url = std::move(url);
    r.reachCallback = std::move(callback);
    return Start(std::move(r), limits, true);
}

WebHttpClient::RequestId WebHttpClient::Start(Request r, const engine::HttpRequest& limits, bool reach) {
    const RequestId id = nextId_++;
    if (!AllowedScheme(r.url)) {
        // Reported from the next poll, like every other completion.
        r.response.error = "only http and https addresses are fetched";
        r.done = true;
        requests_.emplace(id, std::move(r));
        return id;
    }
    // The id crosses as a double, which holds whole numbers exactly up to 2^53. Of maxRedirects
    // only yes or no is passed on: 1 and 5 both arrive as 1.
    crema_fetch_start(handle_, static_cast<double>(id), r.url.c_str(), static_cast<double>(limits.maxBytes),
                      Milliseconds(limits.connectTimeoutSeconds), Milliseconds(limits.totalTimeoutSeconds),
                      limits.maxRedirects > 0 ? 1 : 0, reach ? 1 : 0);
    requests_.emplace(id, std::move(r));
    return id;
}

// The callback is dropped without being called. A finished or refused request has nothing left to
// abort on the page, and an unknown id is ignored.
void WebHttpClient::Cancel(RequestId id) {
    const auto it = requests_.find(id);
    if (it == requests_.end()) return;
    if (!it->second.done) crema_fetch_cancel(handle_, static_cast<double>(id));
    requests_.erase(it);
}

size_t WebHttpClient::Unanswered() const {
    return requests_.empty() ? 0 : static_cast<size_t>(crema_fetch_unanswered(handle_));
}

void WebHttpClient::TakeResults() {
    int fields[5] = {};
    // An id of 0 ends the loop, which is why nextId_ starts at 1.
    while (const double next = crema_fetch_next(handle_, fields)) {
        const auto id = static_cast<RequestId>(next);
        const int status = fields[0], outcome = fields[1];
        std::string body(static_cast<size_t>(std::max(fields[2], 0)), '\0');
        // Both texts get one byte beyond their length, removed after the copy: a length of 5 makes
        // a 6-byte buffer and a 5-character string. The body is sized exactly.
        std::string error(static_cast<size_t>(std::max(fields[3], 0)) + 1, '\0');
        std::string finalUrl(static_cast<size_t>(std::max(fields[4], 0)) + 1, '\0');
        crema_fetch_take(handle_, body.data(), error.data(), finalUrl.data());
        error.pop_back();
        finalUrl.pop_back();
        const auto it = requests_.find(id);
        if (it == requests_.end()) continue;   // cancelled meanwhile
        engine::HttpResponse& r = it->second.response;
        r.status = status;
        r.finalUrl = std::move(finalUrl);
        if (it->second.reachCallback) {
            // For a reachability check an HTTP error still counts as an answer: a 404 arriving as
            // outcome 1 gives true, and only outcome 2 gives false.
            r.ok = outcome != 2;
        } else if (outcome == 0) {
            r.ok = true;
            r.body = std::move(body);
        } else if (outcome == 1) {
            r.httpError = true;
            r.error = "HTTP status " + std::to_string(status);
        } else {
            r.error = std::move(error);
        }
        it->second.done = true;
    }
}

void WebHttpClient::Poll() {
    if (requests_.empty()) return;
    TakeResults();
    // In request order; a completion may send (answered in a later poll) or cancel another.
    std::vector<RequestId> finished;
    // Ids grow with each request and the map is sorted by id, which gives the request order. Ids
    // are collected rather than iterators because a callback may erase entries.
    for (const auto& [id, r] : requests_) {
        if (r.done) finished.push_back(id);
    }
    for (const RequestId id : finished) {
        const auto it = requests_.find(id);
        if (it == requests_.end()) continue;   // cancelled by an earlier completion
        // Taken out of the map before its callback runs, so InFlight no longer counts it and
        // cancelling its own id from the callback does nothing.
        Request r = std::move(it->second);
        requests_.erase(it);
        if (r.reachCallback) {
            r.reachCallback(r.response.ok);
            continue;
        }
        if (!r.response.ok) {
            // One line, as the desktop's: the address and the reason come from outside.
            engine::Log::Warning(engine::Log::Outside("web request GET " + WithoutQuery(r.url) + " failed: " + r.response.error));
        }
        if (r.callback) r.callback(r.response);
    }
}

}  // namespace platform
