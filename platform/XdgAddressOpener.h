#pragma once
#include <string>

#include "engine/services/AddressOpener.h"

namespace platform {

// Opens addresses with the desktop's handler: runs `xdg-open ADDRESS` as a child process with an
// argument vector (never through a shell, so nothing in the address is interpreted). The game does
// not wait: a thread reaps the child and logs when it failed (e.g. no handler for market:). The
// child gets no descriptor of ours beyond stderr, so it cannot keep the data folder's lock.
class XdgAddressOpener final : public engine::AddressOpener {
public:
    // `program` is looked up on PATH when it has no slash; tests pass a script of their own.
    explicit XdgAddressOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

protected:
    void Launch(const std::string& address) override;

private:
    std::string program_;
};

}  // namespace platform
