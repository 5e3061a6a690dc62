#pragma once
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/services/Log.h"

namespace platform {

// The web client over libcurl's multi interface: every transfer is non-blocking, and Poll, called
// from the frame's I/O phase on the main thread, moves them on and runs the completions. Idle, a
// poll costs a size check. Name lookups run on libcurl's resolver thread, never on ours.
// libcurl tells us which sockets to watch and when its timer is due; a poll serves the ready
// sockets one by one until its time budget is spent, and what is left stays ready for the next
// frame, so many answers arriving at once are spread over frames instead of lengthening one.
class CurlHttpClient final : public engine::HttpClient {
public:
    // Opening a connection costs tens of microseconds; a burst of requests is spread over frames
    // so that no frame opens more than this many.
    static constexpr int MaxStartsPerPoll = 8;
    // A poll stops serving sockets once this much time has gone (it always serves libcurl's due
    // timer and one socket): reading
    // one answer costs tens of microseconds, 30 at once milliseconds.
    static constexpr std::chrono::microseconds PollBudget{1000};
    // Completions run in request order; those past this many wait for the next poll.
    static constexpr int MaxCompletionsPerPoll = 8;

    using WarningFn = std::function<void(const std::string&)>;

    // A failed request is logged through warn. The module passes the host's log in: the engine's
    // log inside the module would be a copy of its own, not the game's.
    explicit CurlHttpClient(WarningFn warn) : CurlHttpClient(std::move(warn), PollBudget, MaxCompletionsPerPoll) {}
    CurlHttpClient() : CurlHttpClient([](const std::string& line) { engine::Log::Warning(line); }) {}
    // Other limits for a poll, for tests that need a poll to stop early.
    CurlHttpClient(WarningFn warn, std::chrono::microseconds pollBudget, int maxCompletionsPerPoll);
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
    void StartWaiting();
    void ServeSockets(std::chrono::steady_clock::time_point start);
    bool TimerDue(std::chrono::steady_clock::time_point now) const { return timerDue_ && *timerDue_ <= now; }
    void Finish(Transfer& t, int curlCode);
    void RunCompletions();
    static int OnSocket(void* easy, int fd, int what, void* self, void* socketData);
    static int OnTimer(void* multi, long timeoutMs, void* self);

    WarningFn warn_;
    void* multi_ = nullptr;   // CURLM*
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
    std::deque<RequestId> waiting_;   // sent, not yet handed to libcurl (an id may have been cancelled)
    RequestId nextId_ = 1;
    int running_ = 0;
    std::chrono::microseconds pollBudget_;
    int maxCompletions_;
    std::vector<pollfd> watched_;   // the sockets libcurl asked us to watch, with what for
    std::vector<pollfd> ready_;     // this poll's ready sockets (kept to spare an allocation a frame)
    int lastServed_ = -1;           // the socket served last: the next poll starts after it
    std::optional<std::chrono::steady_clock::time_point> timerDue_;   // libcurl's timer, when set
};

}  // namespace platform
