#include "engine/services/StoredAdvertisingId.h"

#include <cstdint>
#include <random>

#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/SavePolicy.h"
#include "engine/services/ServiceSlot.h"

namespace engine {

namespace {

// A version 4 UUID. The id names the device, not a game event, so it comes from the system's
// entropy rather than the game's seeded generator (two players on one seed must not share it).
std::string NewId() {
    std::random_device device;
    std::uniform_int_distribution<int> hex(0, 15);
    static constexpr char Digits[] = "0123456789abcdef";
    std::string id(36, '-');
    for (size_t i = 0; i < id.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) continue;
        id[i] = Digits[hex(device)];
    }
    id[14] = '4';
    id[19] = Digits[8 + hex(device) % 4];
    return id;
}

}  // namespace

AdvertisingId& AdvertisingId::Current() { return ServiceSlot<AdvertisingId>::GetOrInstall<StoredAdvertisingId>(); }

std::shared_ptr<AdvertisingId> AdvertisingId::Install(std::shared_ptr<AdvertisingId> provider) {
    return ServiceSlot<AdvertisingId>::Install(std::move(provider));
}

bool StoredAdvertisingId::WellFormed(std::string_view id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string StoredAdvertisingId::Read() {
    KeyValueStore& store = KeyValueStore::Current();
    if (store.HasKey(Key)) {
        std::string stored = store.GetString(Key);
        if (WellFormed(stored)) {
            Log::AddSecret(stored);
            return stored;
        }
        Log::Warning("the stored advertising id is not an id; a new one is made");
    }
    std::string id = NewId();
    Log::AddSecret(id);
    store.SetString(Key, id);
    // Kept at once: an id that changed after a crash would count the player twice.
    // Through the host's save policy: a full disk is logged there and retried, never thrown here.
    engine::SavePolicy::Current().Commit();
    return id;
}

}  // namespace engine
