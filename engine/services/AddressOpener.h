#pragma once
#include <functional>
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
// never start a browser. Whether a handler managed is known only later (its process ends when it
// ends): the host calls Poll in every frame's I/O phase, and the answer comes from there, on the
// main thread.
class AddressOpener {
public:
    // Called once with true when the address was handed to a handler that took it, false when it
    // was refused or the handler failed.
    using Done = std::function<void(bool opened)>;

    virtual ~AddressOpener() = default;

    // Whether the address may be opened: an allowed scheme (any case), something after the colon,
    // and no spaces or control characters.
    static bool Allowed(std::string_view address);
    // Filters the address and hands it to the installed opener. Returns whether it was handed on;
    // a refused address calls done(false) at once.
    static bool Open(std::string_view address, Done done = {});

    // The frame's I/O phase: answers for the handlers that finished meanwhile.
    virtual void Poll() {}

    static AddressOpener& Current();
    static std::shared_ptr<AddressOpener> Install(std::shared_ptr<AddressOpener> opener);

protected:
    // Called only with allowed addresses; done may be empty. Failures are logged, never thrown:
    // opening a page is never worth ending the game's callback for.
    virtual void Launch(const std::string& address, Done done) = 0;
};

}  // namespace engine
