/*
 * Keeps a string under one key of the key-value store, with a default for reading and a save on
 * every write.
 */
#include "Quillmark/Libs/Saves/Variables/sstring.h"

#include <utility>

#include "engine/services/KeyValueStore.h"

namespace Quillmark::Saves::Variables {

sstring::sstring(std::string Key, std::string DefaultValue) : myKey(std::move(Key)), myDefaultValue(std::move(DefaultValue)) {}

std::string sstring::Value() const { return engine::KeyValueStore::Current().GetString(myKey, myDefaultValue); }

// Writing an empty string stores an entry; it does not remove the key.
void sstring::Value(std::string_view value) {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    store.SetString(myKey, value);
    store.Save();
}

}  // namespace Quillmark::Saves::Variables
