#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Opens a store or web address with the system's handler. Only market:, https: and http:
// addresses are passed on; anything else (file:, javascript:, a bare path ...) is refused with a
// warning, since the game never has a reason to open it and a handler would run it.
//
// Game code calls Open; the host installs what opens for real (the desktop's system handler for a
// played window). Without one, a RecordingAddressOpener takes the call: headless runs and tests
// never start a browser.
class AddressOpener {
public:
    virtual ~AddressOpener() = default;

    // Whether the address may be opened: an allowed scheme (any case), something after the colon,
    // and no spaces or control characters.
    static bool Allowed(std::string_view address);
    // Filters the address and hands it to the installed opener. Returns whether it was handed on.
    static bool Open(std::string_view address);

    static AddressOpener& Current();
    static std::shared_ptr<AddressOpener> Install(std::shared_ptr<AddressOpener> opener);

protected:
    // Called only with allowed addresses. Failures are logged, never thrown: opening a page is
    // never worth ending the game's callback for.
    virtual void Launch(const std::string& address) = 0;
};

}  // namespace engine
