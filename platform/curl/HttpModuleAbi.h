#pragma once
#include <cstddef>

#include "engine/net/HttpClient.h"

// The web client module (libcrema-http.so): its one entry point returns this table. A client it
// makes is deleted by the caller; the module stays loaded.
extern "C" {
// A warning of the module's client, for the host's log.
using CremaHttpWarnFn = void (*)(const char* line);

struct CremaHttpModuleTable {
    // A new client, or null with why in error.
    engine::HttpClient* (*create)(CremaHttpWarnFn warn, char* error, std::size_t errorSize);
    // Moves the client's transfers on and runs the completions: the frame's I/O phase.
    void (*poll)(engine::HttpClient* client);
    // Blocks up to timeoutMs for socket activity of a transfer, for runs whose frames are stepped.
    void (*waitForActivity)(engine::HttpClient* client, int timeoutMs);
};
using CremaHttpModuleFn = const CremaHttpModuleTable* (*)();
}
inline constexpr const char* kCremaHttpModuleSymbol = "CremaHttpModule";
inline constexpr const char* kCremaHttpModuleName = "libcrema-http.so";
