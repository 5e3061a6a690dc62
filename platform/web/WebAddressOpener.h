#pragma once
#include <deque>
#include <string>

#include "engine/services/AddressOpener.h"

namespace platform {

// Opens addresses from a page: https: and http: ones in a new tab with no handle back to the game
// (window.open with noopener, platform/web/network.js); a page has no handler for store (market:)
// addresses, so those are refused with a log line, as a desktop without one refuses them. The
// answer comes in the next Poll, as the desktop's handler's does. A browser does not tell whether
// it blocked the tab: a tab asked for counts as opened.
class WebAddressOpener final : public engine::AddressOpener {
public:
    void Poll() override;

protected:
    void Launch(const std::string& address, Done done) override;

private:
    struct Answer {
        bool opened = false;
        Done done;
    };
    std::deque<Answer> answers_;
};

}  // namespace platform
