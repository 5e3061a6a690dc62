#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Task.h"

namespace engine {

// One GET. The limits keep a slow or hostile server from holding the game: a small answer cap for
// JSON, a larger one for a video, set per request.
struct HttpRequest {
    static constexpr size_t TextCap = 64 * 1024;
    static constexpr size_t VideoCap = 64 * 1024 * 1024;

    std::string url{};                // http:// or https:// only
    size_t maxBytes = TextCap;        // an answer past this is an error
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;  // from the send to the last byte
    int maxRedirects = 3;             // followed only to the request's own scheme
};

struct HttpResponse {
    bool ok = false;           // an answer with a status below 400 arrived whole
    bool httpError = false;    // the server answered, with a status of 400 or more
    long status = 0;           // 0 when no answer came
    std::string body{};        // the answer's bytes, as they came
    std::string error{};       // why it failed; empty when ok
    std::string finalUrl{};    // after redirects

    const std::string& Text() const { return body; }
    std::span<const uint8_t> Bytes() const {
        return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
    }
};

// The host's web client (an engine service; the app installs the real one, tests a loopback one or
// a fake). Completions run on the main thread from the frame's I/O phase, never inside Send. A
// failure is a response with ok false and its reason, never an exception.
class HttpClient {
public:
    using RequestId = uint64_t;
    using Callback = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;

    // Starts a GET; the callback runs once with its result, unless the request is cancelled first.
    virtual RequestId Send(HttpRequest request, Callback callback) = 0;
    // The callback of a cancelled request never runs; an unknown or finished id is ignored.
    virtual void Cancel(RequestId id) = 0;
    virtual size_t InFlight() const = 0;

    // Whether the server of url can be reached now: a connection is opened (without waiting on the
    // main thread) and closed again. The callback runs once, like a request's.
    virtual RequestId CheckReachable(std::string url, double timeoutSeconds, std::function<void(bool)> callback) = 0;

    // The installed client, or null when the host installed none.
    static HttpClient* Current();
    static std::shared_ptr<HttpClient> Install(std::shared_ptr<HttpClient> client);

    // co_await HttpClient::Get(request) inside a task: the task resumes in the frame whose I/O phase
    // finished the request. A task stopped while it waits cancels its request. Without an installed
    // client the result is an error at once. Build the request as a named value first: g++ 12
    // destroys a temporary made inside a co_await expression twice.
    class GetAwaiter {
    public:
        explicit GetAwaiter(HttpRequest request) : request_(std::move(request)) {}
        ~GetAwaiter();
        GetAwaiter(const GetAwaiter&) = delete;
        GetAwaiter& operator=(const GetAwaiter&) = delete;

        bool await_ready();
        void await_suspend(std::coroutine_handle<Task::promise_type> h);
        HttpResponse await_resume() { return std::move(state_->response); }

    private:
        struct State {
            bool done = false;
            HttpResponse response;
        };
        static bool Done(void* self) { return static_cast<GetAwaiter*>(self)->state_->done; }

        HttpRequest request_;
        std::shared_ptr<State> state_ = std::make_shared<State>();
        HttpClient* client_ = nullptr;
        RequestId id_ = 0;
    };
    static GetAwaiter Get(HttpRequest request) { return GetAwaiter(std::move(request)); }
};

}  // namespace engine
