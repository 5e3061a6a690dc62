#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "platform/ModuleLoader.h"
#include "platform/curl/HttpModuleAbi.h"

namespace platform {

// The game's web client. libcurl lives in the web module (see curl/HttpModule.cpp for why), which
// is loaded on the first Send or CheckReachable, never at construction; everything is forwarded
// to the module's client after that. When the module cannot be loaded or its client cannot start,
// that is logged once and every request completes with an error result in the next Poll.
class LazyHttpClient final : public engine::HttpClient {
public:
    explicit LazyHttpClient(std::vector<std::string> moduleFolders = ModuleLoader::DefaultFolders());
    ~LazyHttpClient() override;
    LazyHttpClient(const LazyHttpClient&) = delete;
    LazyHttpClient& operator=(const LazyHttpClient&) = delete;

    RequestId Send(engine::HttpRequest request, Callback callback) override;
    void Cancel(RequestId id) override;
    size_t InFlight() const override;
    RequestId CheckReachable(std::string url, double timeoutSeconds, std::function<void(bool)> callback) override;

    // The frame's I/O phase. Idle, a size check (and, once loaded, the module client's).
    void Poll();
    // Blocks up to timeoutMs for socket activity of a transfer (a refused request needs no wait).
    void WaitForActivity(int timeoutMs);

private:
    // A request that cannot be sent, answered with an error in the next poll.
    struct Refused {
        RequestId id = 0;
        Callback callback{};
        std::function<void(bool)> reachCallback{};
    };
    // The module's client, loading it on the first call; null when there is none.
    engine::HttpClient* Client();
    RequestId Refuse(Refused refused);

    ModuleLoader module_;
    bool tried_ = false;
    const CremaHttpModuleTable* table_ = nullptr;
    std::unique_ptr<engine::HttpClient> client_;
    std::string error_;
    std::deque<Refused> refused_;
    RequestId nextId_ = 1;
};

}  // namespace platform
