#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/services/Log.h"

namespace platform {

// The web client over libcurl's multi interface: every transfer is non-blocking, and Poll, called
// from the frame's I/O phase on the main thread, moves them on and runs the completions. Idle, a
// poll costs a size check. Name lookups run on libcurl's resolver thread, never on ours.
class CurlHttpClient final : public engine::HttpClient {
public:
    // Opening a connection costs tens of microseconds; a burst of requests is spread over frames
    // so that no frame opens more than this many.
    static constexpr int MaxStartsPerPoll = 8;

    using WarningFn = std::function<void(const std::string&)>;

    // A failed request is logged through warn. The module passes the host's log in: the engine's
    // log inside the module would be a copy of its own, not the game's.
    explicit CurlHttpClient(WarningFn warn);
    CurlHttpClient() : CurlHttpClient([](const std::string& line) { engine::Log::Warning(line); }) {}
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    RequestId Send(engine::HttpRequest request, Callback callback) override;
    void Cancel(RequestId id) override;
    size_t InFlight() const override { return transfers_.size(); }
    RequestId CheckReachable(std::string url, double timeoutSeconds, std::function<void(bool)> callback) override;

    void Poll();
    // Blocks up to timeoutMs for socket activity of a transfer: for tools and tests that have no
    // frame loop to wait in.
    void WaitForActivity(int timeoutMs);

private:
    struct Transfer;
    RequestId Start(std::unique_ptr<Transfer> transfer, const std::string& scheme);
    void Finish(Transfer& t, int curlCode);

    WarningFn warn_;
    void* multi_ = nullptr;   // CURLM*
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
    std::deque<RequestId> waiting_;   // sent, not yet handed to libcurl (an id may have been cancelled)
    RequestId nextId_ = 1;
    int running_ = 0;
};

}  // namespace platform
