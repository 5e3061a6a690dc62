#pragma once
#include <cstring>
#include <string>

namespace platform {

// Cache keys are raw bytes: an int appended as its bytes keeps them short and collision-free.
inline void AppendKeyInt(std::string& key, int v) {
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    key.append(bytes, sizeof v);
}

}  // namespace platform
