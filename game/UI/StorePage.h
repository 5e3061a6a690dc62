#pragma once
#include <string>

// Opens an app's store page, or another page, with the system's handler. A computer without a
// handler for store (market:) addresses is common on the desktop: the player is told so in a
// toast instead of seeing nothing happen.
class StorePage {
public:
    static constexpr const char* NoStoreMessage = "No app store on this computer";

    // Whether the address was handed on (see engine::AddressOpener::Open).
    static bool Open(const std::string& address);
};
