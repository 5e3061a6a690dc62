/*
 * Keeps a bool as an integer entry of the key-value store and saves on every write.
 */
#include "Quillmark/Libs/Saves/Variables/sbool.h"

#include <utility>

#include "engine/services/KeyValueStore.h"

namespace Quillmark::Saves::Variables {

sbool::sbool(std::string Key, bool DefaultValue) : myKey(std::move(Key)), myDefaultValue(DefaultValue) {}

// The default passes through the same comparison as 1 or 0; a stored 2 reads as false.
bool sbool::Value() const { return engine::KeyValueStore::Current().GetInt(myKey, myDefaultValue ? 1 : 0) == 1; }

void sbool::Value(bool value) {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    store.SetInt(myKey, value ? 1 : 0);
    store.Save();
}

}  // namespace Quillmark::Saves::Variables
