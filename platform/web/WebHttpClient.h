#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "engine/net/HttpClient.h"

namespace platform {

// The page's web client over the browser's fetch (platform/web/network.js), with the desktop
// client's rules: http and https only, a redirect only to the request's own scheme, the time
// limits (the connect one until the answer's head has come), the answer's size cap. The page
// delivers each result into a queue of its own; Poll, in the frame's I/O phase, takes them and
// runs the completions in request order, so a callback never runs inside Send or between frames.
// The browser follows redirects up to its own limit, and sends no User-Agent of ours.
class WebHttpClient final : public engine::HttpClient {
public:
    WebHttpClient();
    ~WebHttpClient() override;
    WebHttpClient(const WebHttpClient&) = delete;
    WebHttpClient& operator=(const WebHttpClient&) = delete;

    RequestId Send(engine::HttpRequest request, Callback callback) override;
    void Cancel(RequestId id) override;
    size_t InFlight() const override { return requests_.size(); }
    // A HEAD of the address whose answer is not read (the page cannot open a bare connection):
    // any answer means the server is there.
    RequestId CheckReachable(std::string url, double timeoutSeconds, std::function<void(bool)> callback) override;

    // The frame's I/O phase. Idle, a size check.
    void Poll();
    // Requests the page has not answered yet: a frame cannot wait for them inside itself, so a
    // page with stepped frames holds its next frame until there are none.
    size_t Unanswered() const;

private:
    struct Request {
        std::string url;
        Callback callback;
        std::function<void(bool)> reachCallback;   // set for a reachability check
        bool done = false;                         // its result is in, the completion not yet run
        engine::HttpResponse response;
    };
    RequestId Start(Request request, const engine::HttpRequest& limits, bool reach);
    void TakeResults();

    int handle_ = 0;   // the page's side of this client
    std::map<RequestId, Request> requests_;
    RequestId nextId_ = 1;
};

}  // namespace platform
