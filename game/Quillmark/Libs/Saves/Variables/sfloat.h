#pragma once
#include <string>
#include <cstdint>

namespace Quillmark::Saves::Variables {

// One key of the key-value store with a default. Nothing is cached, so wrappers of the same key
// always agree; every write saves the store at once, so write on changes, not every frame.
class sfloat {
public:
    sfloat(std::string Key, float DefaultValue);

    // the float under the key, or the default.
    float Value() const;
    void Value(float value);

private:
    std::string myKey;
    float myDefaultValue;
};

}  // namespace Quillmark::Saves::Variables
