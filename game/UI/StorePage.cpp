/*
 * Chooses how to open an address by its scheme: a market: address gets a callback that reports a
 * failed opening to the player, while others are handed on without one.
 */
#include "game/UI/StorePage.h"

#include <cctype>

#include "game/UI/Toast.h"
#include "engine/services/AddressOpener.h"

namespace {

bool IsStoreAddress(const std::string& address) {
    static constexpr char Scheme[] = "market:";
    // sizeof counts the terminating zero, hence the 1 taken off.
    if (address.size() < sizeof Scheme - 1) return false;
    for (size_t i = 0; i + 1 < sizeof Scheme; ++i) {
        if (std::tolower(static_cast<unsigned char>(address[i])) != Scheme[i]) return false;
    }
    return true;
}

}  // namespace

bool StorePage::Open(const std::string& address) {
    if (!IsStoreAddress(address)) return engine::AddressOpener::Open(address);
    return engine::AddressOpener::Open(address, [](bool opened) {
        if (!opened) Toast::Show(NoStoreMessage);
    });
}
