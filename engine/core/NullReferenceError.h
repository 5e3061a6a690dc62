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

// Throws NullReferenceError for a call through an empty handle. Out of line and cold: the handle's
// check is inlined at every use, and the message's construction would bloat each of them.
[[noreturn, gnu::cold]] void ThrowNullReference();

}  // namespace engine
