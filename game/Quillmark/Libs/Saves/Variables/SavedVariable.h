#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Quillmark::Saves::Variables {

// One key of the key-value store with a default. Nothing is cached, so wrappers of the same key
// always agree; every write saves the store at once, so write on changes, not every frame.
// How each type is kept:
//   bool: an integer, true exactly when it is 1 (1 or 0 by default);
//   int32_t, float, std::string: the store's own entry of that type;
//   int64_t: decimal text, because the store has no 64-bit entry. Surrounding spaces and a
//     leading sign are allowed; text that is not a 64-bit number reads as the default.
// A key that is absent, or stored with another type, reads as the default.
template <class T>
class SavedVariable {
public:
    using Argument = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

    SavedVariable(std::string Key, T DefaultValue) : myKey(std::move(Key)), myDefaultValue(std::move(DefaultValue)) {}

    T Value() const;
    void Value(Argument value);

private:
    std::string myKey;
    T myDefaultValue;
};

extern template class SavedVariable<bool>;
extern template class SavedVariable<int32_t>;
extern template class SavedVariable<float>;
extern template class SavedVariable<int64_t>;
extern template class SavedVariable<std::string>;

}  // namespace Quillmark::Saves::Variables
