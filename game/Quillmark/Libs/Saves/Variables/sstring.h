#pragma once
#include <string>
#include <string_view>

namespace Quillmark::Saves::Variables {

// One key of the key-value store with a default. Nothing is cached, so wrappers of the same key
// always agree; every write saves the store at once, so write on changes, not every frame.
class sstring {
public:
    sstring(std::string Key, std::string DefaultValue);

    // the text under the key, or the default.
    std::string Value() const;
    void Value(std::string_view value);

private:
    std::string myKey;
    std::string myDefaultValue;
};

}  // namespace Quillmark::Saves::Variables
