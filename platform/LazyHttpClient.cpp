/*
 * Forwards web requests to a client created by a module, and answers them itself when there is
 * none. Send and CheckReachable go through Client, which makes one attempt; from then on either
 * the module's client takes every request, or each one queues in refused_ until Poll. A refused
 * request's callback therefore runs from Poll and not inside Send, before the caller has the id.
 */
#include "platform/LazyHttpClient.h"

#include <algorithm>

#include "engine/services/Log.h"

namespace platform {

namespace {

// The module's lines carry addresses, some of them a server's (a video's): one line each.
void WarnToLog(const char* line) { engine::Log::Warning(engine::Log::Outside(line)); }

}  // namespace

LazyHttpClient::LazyHttpClient(std::vector<std::string> moduleFolders)
    : module_("web client module", kCremaHttpModuleName, kCremaHttpModuleSymbol, std::move(moduleFolders)) {}

// The module's client goes before the module could: the module is never unloaded.
LazyHttpClient::~LazyHttpClient() = default;

engine::HttpClient* LazyHttpClient::Client() {
    if (tried_) return client_.get();
    // Set before the attempt, so a failure is not repeated for each request; later calls return
    // the null client_.
    tried_ = true;
    const auto entry = reinterpret_cast<CremaHttpModuleFn>(module_.Entry());
    if (!entry) {
        error_ = module_.Error();   // the loader has logged it
        return nullptr;
    }
    table_ = entry();
    // Zeroed, so the text is terminated even if create writes nothing into it.
    char reason[256] = {};
    client_.reset(table_->create(&WarnToLog, reason, sizeof reason));
    if (!client_) {
        error_ = std::string("the web client cannot start: ") + reason;
        engine::Log::Warning(error_);
    }
    return client_.get();
}

LazyHttpClient::RequestId LazyHttpClient::Send(engine::HttpRequest request, Callback callback) {
    if (engine::HttpClient* client = Client()) return client->Send(std::move(request), std::move(callback));
    // The callback is still whole here, because it is moved from only when there is a client.
    return Refuse({.callback = std::move(callback)});
}

LazyHttpClient::RequestId LazyHttpClient::CheckReachable(std::string url, double timeoutSeconds,
                                                         std::function<void(bool)> callback) {
    if (engine::HttpClient* client = Client()) return client->CheckReachable(std::move(url), timeoutSeconds, std::move(callback));
    return Refuse({.reachCallback = std::move(callback)});
}

LazyHttpClient::RequestId LazyHttpClient::Refuse(Refused refused) {
    // Ids rise by one and are appended in that order, so refused_ stays sorted by id, which Poll's
    // loop relies on.
    refused.id = nextId_++;
    refused_.push_back(std::move(refused));
    return refused_.back().id;
}

void LazyHttpClient::Cancel(RequestId id) {
    if (client_) {
        client_->Cancel(id);
        return;
    }
    // Without a client an id can only come from Refuse. One that has been answered already is no
    // longer found, and cancelling it does nothing.
    const auto it = std::find_if(refused_.begin(), refused_.end(), [id](const Refused& r) { return r.id == id; });
    if (it != refused_.end()) refused_.erase(it);
}

size_t LazyHttpClient::InFlight() const { return client_ ? client_->InFlight() : refused_.size(); }

void LazyHttpClient::WaitForActivity(int timeoutMs) {
    if (client_) table_->waitForActivity(client_.get(), timeoutMs);
}

void LazyHttpClient::Poll() {
    if (client_) {
        table_->poll(client_.get());
        return;
    }
    if (refused_.empty()) return;
    // A completion may send (answered in the next poll, like any other) or cancel another request.
    const RequestId last = nextId_ - 1;
    // With ids 1 and 2 waiting, last is 2; a Send from the first callback gets id 3, which stops
    // the loop and stays for the next poll.
    while (!refused_.empty() && refused_.front().id <= last) {
        // Moved out and popped before its callback runs, since the callback may add to or erase
        // from the deque and so invalidate a reference into it.
        Refused r = std::move(refused_.front());
        refused_.pop_front();
        if (r.reachCallback) {
            r.reachCallback(false);
        } else if (r.callback) {
            engine::HttpResponse response;
            response.error = error_;
            r.callback(response);
        }
    }
}

}  // namespace platform
