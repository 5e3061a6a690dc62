#pragma once
#include <chrono>
#include <memory>
#include <string>

namespace engine {
class Host;
}
namespace platform {
class LazyHttpClient;
class WebHttpClient;
}

namespace app {

// The host's web client for a run: hands the web client (libcurl, loaded on the first request; in
// a page the browser's fetch) to the host as the engine's service and keeps the host's reachability answer current: with a
// services address, a real connection to that server at start and every ReachabilityEverySeconds.
// Without one there is no server to reach and the answer stays the host's default.
class HttpService {
public:
    static constexpr double ReachabilityEverySeconds = 30;

    HttpService(engine::Host& host, std::string servicesUrl);
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    // The frame's I/O phase.
    void Poll();
    // Waits (up to each request's own time limits) until no request is in flight, running the
    // completions. Runs whose frames are stepped call it after every Poll, so each answer arrives
    // in the frame after its request was sent, however fast the server or the machine. A page
    // cannot wait inside a frame: there it returns at once, and the page holds its next stepped
    // frame while Waiting() instead.
    void Settle();
    // Whether a request sent has not had its answer yet.
    bool Waiting() const;

private:
#ifdef __EMSCRIPTEN__
    using Client = platform::WebHttpClient;
#else
    using Client = platform::LazyHttpClient;
#endif
    std::shared_ptr<Client> client_;
    std::string servicesUrl_;
    std::chrono::steady_clock::time_point nextCheck_{};
    bool checking_ = false;
};

}  // namespace app
