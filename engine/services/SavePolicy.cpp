/*
 * Saves the key-value store through a replaceable policy, creating this base one when Current()
 * finds the slot empty.
 */
#include "engine/services/SavePolicy.h"

#include "engine/services/KeyValueStore.h"
#include "engine/services/ServiceSlot.h"

namespace engine {

bool SavePolicy::Commit() {
    KeyValueStore::Current().Save();
    // Reached only when Save returns; its exception passes through, so this base never answers
    // false.
    return true;
}

SavePolicy& SavePolicy::Current() { return ServiceSlot<SavePolicy>::GetOrInstall<SavePolicy>(); }

std::shared_ptr<SavePolicy> SavePolicy::Install(std::shared_ptr<SavePolicy> policy) {
    return ServiceSlot<SavePolicy>::Install(std::move(policy));
}

}  // namespace engine
