/*
 * Reaches the installed client through its service slot and lets a task wait for a GET: the
 * client's callback fills a shared state, and the scheduler's condition test sees done and resumes
 * the task.
 */
#include "engine/net/HttpClient.h"

#include "engine/services/ServiceSlot.h"

namespace engine {

HttpClient* HttpClient::Current() { return ServiceSlot<HttpClient>::Get(); }

std::shared_ptr<HttpClient> HttpClient::Install(std::shared_ptr<HttpClient> client) {
    return ServiceSlot<HttpClient>::Install(std::move(client));
}

// client_ does not own the client, so it is called only while it is still the installed one.
HttpClient::GetAwaiter::~GetAwaiter() {
    // The task was stopped (or its frame destroyed) before the answer came.
    if (client_ && !state_->done && HttpClient::Current() == client_) client_->Cancel(id_);
}

bool HttpClient::GetAwaiter::await_ready() {
    client_ = HttpClient::Current();
    if (client_) return false;
    state_->done = true;
    state_->response.error = "no web client installed";
    return true;
}

void HttpClient::GetAwaiter::await_suspend(std::coroutine_handle<Task::promise_type> h) {
    // Held weakly, so an answer that arrives after the awaiter is gone is dropped.
    std::weak_ptr<State> weak = state_;
    id_ = client_->Send(std::move(request_), [weak](const HttpResponse& response) {
        if (auto state = weak.lock()) {
            state->response = response;
            state->done = true;
        }
    });
    SuspendOnCondition(h, &GetAwaiter::Done, this);
}

}  // namespace engine
