/*
 * Launch settles an address at once, asking the page for a tab or logging why not, and queues the
 * outcome with its callback; Poll later runs the queued callbacks in launch order.
 */
#include "platform/web/WebAddressOpener.h"

#include <cctype>

#include "engine/services/Log.h"

extern "C" int crema_open_address(const char* url);   // platform/web/network.js

namespace platform {

namespace {

bool IsWebAddress(const std::string& address) {
    const std::string scheme = address.substr(0, address.find(':'));
    std::string lower;
    for (const char c : scheme) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "https" || lower == "http";
}

}  // namespace

void WebAddressOpener::Launch(const std::string& address, Done done) {
    bool opened = false;
    if (!IsWebAddress(address)) {
        engine::Log::Warning("could not open " + engine::Log::Outside(address) + ": a page has no app store to open it with");
    } else if (crema_open_address(address.c_str()) == 0) {
        engine::Log::Warning("could not open " + engine::Log::Outside(address) + ": no window to open a tab from");
    } else {
        opened = true;
        engine::Log::Info("opened " + engine::Log::Outside(address) + " in a new tab");
    }
    answers_.push_back({opened, std::move(done)});
}

void WebAddressOpener::Poll() {
    // An answer may open another address: that one is answered in the next poll.
    for (size_t n = answers_.size(); n > 0 && !answers_.empty(); --n) {
        // The answer leaves the queue before its callback runs, so a callback that calls Poll
        // itself cannot get the same answer twice.
        Answer a = std::move(answers_.front());
        answers_.pop_front();
        if (a.done) a.done(a.opened);
    }
}

}  // namespace platform
