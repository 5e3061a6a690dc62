#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Thrown when code calls through a handle whose target was destroyed or never set. The host catches
// it at the callback boundary and logs it; the game never crashes on it.
class NullReferenceError : public std::runtime_error {
public:
    explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
