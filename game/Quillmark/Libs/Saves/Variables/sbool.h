#pragma once
#include <string>
#include <cstdint>

namespace Quillmark::Saves::Variables {

// One key of the key-value store with a default. Nothing is cached, so wrappers of the same key
// always agree; every write saves the store at once, so write on changes, not every frame.
class sbool {
public:
    sbool(std::string Key, bool DefaultValue);

    // true exactly when the stored integer (1 or 0 by default) is 1.
    bool Value() const;
    void Value(bool value);

private:
    std::string myKey;
    bool myDefaultValue;
};

}  // namespace Quillmark::Saves::Variables
