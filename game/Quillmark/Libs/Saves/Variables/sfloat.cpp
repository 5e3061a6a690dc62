/*
 * Keeps a float under one key of the key-value store, reading it afresh on each call.
 */
#include "Quillmark/Libs/Saves/Variables/sfloat.h"

#include <utility>

#include "engine/services/KeyValueStore.h"

namespace Quillmark::Saves::Variables {

sfloat::sfloat(std::string Key, float DefaultValue) : myKey(std::move(Key)), myDefaultValue(DefaultValue) {}

float sfloat::Value() const { return engine::KeyValueStore::Current().GetFloat(myKey, myDefaultValue); }

// Each call saves the whole store, so write on changes.
void sfloat::Value(float value) {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    store.SetFloat(myKey, value);
    store.Save();
}

}  // namespace Quillmark::Saves::Variables
