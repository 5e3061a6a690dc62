// The libcurl web client as a module that the game loads when it first talks to the network:
// libcurl and the 25 libraries it pulls in (TLS, Kerberos, LDAP, SSH, HTTP/2) cost a start about
// 9 MiB and tens of milliseconds, so a run without a services address never maps them.
#include <cstddef>
#include <cstring>
#include <exception>
#include <string>

#include "platform/curl/CurlHttpClient.h"
#include "platform/curl/HttpModuleAbi.h"

namespace {

engine::HttpClient* Create(CremaHttpWarnFn warn, char* error, std::size_t errorSize) {
    try {
        return new platform::CurlHttpClient([warn](const std::string& line) {
            if (warn) warn(line.c_str());
        });
    } catch (const std::exception& e) {
        if (errorSize > 0) {
            std::strncpy(error, e.what(), errorSize - 1);
            error[errorSize - 1] = '\0';
        }
        return nullptr;
    }
}

// Only clients made by Create come back here.
void Poll(engine::HttpClient* client) { static_cast<platform::CurlHttpClient*>(client)->Poll(); }

void WaitForActivity(engine::HttpClient* client, int timeoutMs) {
    static_cast<platform::CurlHttpClient*>(client)->WaitForActivity(timeoutMs);
}

constexpr CremaHttpModuleTable kModule{&Create, &Poll, &WaitForActivity};

}  // namespace

extern "C" __attribute__((visibility("default"))) const CremaHttpModuleTable* CremaHttpModule() { return &kModule; }
