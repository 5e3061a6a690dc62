/*
 * Reads and writes single values of the key-value store, falling back to a default. The two Value
 * methods pick a Read or Write overload by type, so each type's stored form is settled by that
 * pair, and both must change together. Nothing is kept between calls: a read goes to the current
 * store, and a write sets the entry before it commits.
 */
#include "game/Quillmark/Libs/Saves/Variables/SavedVariable.h"

#include <charconv>
#include <optional>

#include "engine/services/KeyValueStore.h"
#include "engine/services/SavePolicy.h"

namespace Quillmark::Saves::Variables {

namespace {

using engine::KeyValueStore;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Takes the whole text or nothing: " +42 " gives 42, while "12x", "+-5" and an empty text give no
// value, as does 9223372036854775808, one past the largest int64_t.
std::optional<int64_t> ParseDecimal(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars takes '-' but not '+'.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Only 1 is true: a stored 2 reads as false even when the default is true.
bool Read(const KeyValueStore& store, const std::string& key, bool defaultValue) {
    return store.GetInt(key, defaultValue ? 1 : 0) == 1;
}
int32_t Read(const KeyValueStore& store, const std::string& key, int32_t defaultValue) {
    return store.GetInt(key, defaultValue);
}
float Read(const KeyValueStore& store, const std::string& key, float defaultValue) {
    return store.GetFloat(key, defaultValue);
}
int64_t Read(const KeyValueStore& store, const std::string& key, int64_t defaultValue) {
    if (!store.HasKey(key)) return defaultValue;
    return ParseDecimal(store.GetString(key, std::to_string(defaultValue))).value_or(defaultValue);
}
std::string Read(const KeyValueStore& store, const std::string& key, const std::string& defaultValue) {
    return store.GetString(key, defaultValue);
}

void Write(KeyValueStore& store, const std::string& key, bool value) { store.SetInt(key, value ? 1 : 0); }
void Write(KeyValueStore& store, const std::string& key, int32_t value) { store.SetInt(key, value); }
void Write(KeyValueStore& store, const std::string& key, float value) { store.SetFloat(key, value); }
void Write(KeyValueStore& store, const std::string& key, int64_t value) { store.SetString(key, std::to_string(value)); }
// A bare string literal would pick the bool overload, since pointer to bool is a standard
// conversion; Value's Argument type has already made it a string_view.
void Write(KeyValueStore& store, const std::string& key, std::string_view value) { store.SetString(key, value); }

}  // namespace

template <class T>
T SavedVariable<T>::Value() const {
    return Read(KeyValueStore::Current(), myKey, myDefaultValue);
}

template <class T>
void SavedVariable<T>::Value(Argument value) {
    KeyValueStore& store = KeyValueStore::Current();
    Write(store, myKey, value);
    // Through the host's save policy: a full disk is logged there and retried, never thrown here.
    engine::SavePolicy::Current().Commit();
}

// These match the extern declarations in the header. Another T needs a line in both places as well
// as its own Read and Write.
template class SavedVariable<bool>;
template class SavedVariable<int32_t>;
template class SavedVariable<float>;
template class SavedVariable<int64_t>;
template class SavedVariable<std::string>;

}  // namespace Quillmark::Saves::Variables
