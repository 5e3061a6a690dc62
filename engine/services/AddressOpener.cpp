/*
 * Screens an address by scheme and characters before the installed opener sees it. A refusal is
 * logged and answered through done before Open returns; an address that passes goes to Launch
 * together with its callback, so its answer is the opener's to give.
 */
#include "engine/services/AddressOpener.h"

#include <array>
#include <cctype>
#include <utility>

#include "engine/services/Log.h"
#include "engine/services/RecordingAddressOpener.h"
#include "engine/services/ServiceSlot.h"

namespace engine {

namespace {

using Slot = ServiceSlot<AddressOpener>;

// Only a is lowered, so b must already be lower case, as the entries in schemes are.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    }
    return true;
}

}  // namespace

bool AddressOpener::Allowed(std::string_view address) {
    static constexpr std::array<std::string_view, 3> schemes{"market", "https", "http"};
    const size_t colon = address.find(':');
    // "https:" is refused here: its colon is at index 5 and its size is 6, so nothing follows.
    if (colon == std::string_view::npos || colon + 1 == address.size()) return false;
    bool known = false;
    for (const auto scheme : schemes) known = known || SameLetters(address.substr(0, colon), scheme);
    if (!known) return false;
    for (const char c : address) {
        // Unsigned, so bytes from 0x80 up don't turn negative where char is signed and fall under
        // the 0x20 test.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool AddressOpener::Open(std::string_view address, Done done) {
    if (!Allowed(address)) {
        Log::Warning("refused to open the address \"" + Log::Outside(address) +
                     "\": only market:, https: and http: addresses are opened");
        // Calling an empty std::function would throw, and done is optional.
        if (done) done(false);
        return false;
    }
    Current().Launch(std::string(address), std::move(done));
    return true;
}

AddressOpener& AddressOpener::Current() { return Slot::GetOrInstall<RecordingAddressOpener>(); }

std::shared_ptr<AddressOpener> AddressOpener::Install(std::shared_ptr<AddressOpener> opener) {
    return Slot::Install(std::move(opener));
}

}  // namespace engine
