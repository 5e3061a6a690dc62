/*
 * Keeps a 32-bit integer under one key of the key-value store, reading it afresh on each call.
 */
#include "Quillmark/Libs/Saves/Variables/sint.h"

#include <utility>

#include "engine/services/KeyValueStore.h"

namespace Quillmark::Saves::Variables {

sint::sint(std::string Key, int32_t DefaultValue) : myKey(std::move(Key)), myDefaultValue(DefaultValue) {}

int32_t sint::Value() const { return engine::KeyValueStore::Current().GetInt(myKey, myDefaultValue); }

// Each call saves the store, even when the value is unchanged.
void sint::Value(int32_t value) {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    store.SetInt(myKey, value);
    store.Save();
}

}  // namespace Quillmark::Saves::Variables
