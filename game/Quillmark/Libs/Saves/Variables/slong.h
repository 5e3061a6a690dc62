#pragma once
#include <cstdint>
#include <string>

namespace Quillmark::Saves::Variables {

// A 64-bit integer under one key, kept as decimal text because the store has no 64-bit entry.
// Nothing is cached; every write saves the store at once.
class slong {
public:
    slong(std::string Key, int64_t DefaultValue);

    // The stored text read as a decimal integer (surrounding spaces and a leading sign allowed);
    // the default when the key is absent or its text is not a 64-bit number.
    int64_t Value() const;
    void Value(int64_t value);

private:
    std::string myKey;
    int64_t myDefaultValue;
};

}  // namespace Quillmark::Saves::Variables
