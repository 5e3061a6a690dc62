/*
 * Keeps a 64-bit integer in the key-value store as decimal text, parsing it on each read and
 * falling back to the default when the text is no number.
 */
#include "Quillmark/Libs/Saves/Variables/slong.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/services/KeyValueStore.h"

namespace Quillmark::Saves::Variables {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Trims spaces, then needs the rest to be one number: " +7 " gives 7, "7a" and "+-7" give nothing.
std::optional<int64_t> ParseDecimal(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars takes '-' but not '+'.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An unread tail counts as failure, as does a number beyond 64 bits.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

slong::slong(std::string Key, int64_t DefaultValue) : myKey(std::move(Key)), myDefaultValue(DefaultValue) {}

int64_t slong::Value() const {
    const engine::KeyValueStore& store = engine::KeyValueStore::Current();
    if (!store.HasKey(myKey)) return myDefaultValue;
    // The default covers text that is present but unparseable.
    return ParseDecimal(store.GetString(myKey, std::to_string(myDefaultValue))).value_or(myDefaultValue);
}

void slong::Value(int64_t value) {
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    // to_string writes the plain form that ParseDecimal reads back exactly, INT64_MIN included.
    store.SetString(myKey, std::to_string(value));
    store.Save();
}

}  // namespace Quillmark::Saves::Variables
