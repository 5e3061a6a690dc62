#pragma once
#include <string>
#include <cstdint>

namespace Quillmark::Saves::Variables {

// One key of the key-value store with a default. Nothing is cached, so wrappers of the same key
// always agree; every write saves the store at once, so write on changes, not every frame.
class sint {
public:
    sint(std::string Key, int32_t DefaultValue);

    // the integer under the key, or the default when the key is absent.
    int32_t Value() const;
    void Value(int32_t value);

private:
    std::string myKey;
    int32_t myDefaultValue;
};

}  // namespace Quillmark::Saves::Variables
