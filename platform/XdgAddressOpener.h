#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/services/AddressOpener.h"

namespace platform {

// Opens addresses with the desktop's handler: runs `xdg-open ADDRESS` as a child process with an
// argument vector (never through a shell, so nothing in the address is interpreted). The game does
// not wait: Poll, in the frame's I/O phase, looks for children that ended, logs the outcome in one
// line (the exit status and the first line the handler printed) and answers the caller. What the
// child prints goes into a memory file of ours, not to the terminal. The child gets no descriptor
// of ours beyond that, so it cannot keep the data folder's lock.
class XdgAddressOpener final : public engine::AddressOpener {
public:
    // `program` is looked up on PATH when it has no slash; tests pass a script of their own.
    explicit XdgAddressOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    // Children still running are left to run; their answers are dropped.
    ~XdgAddressOpener() override;
    XdgAddressOpener(const XdgAddressOpener&) = delete;
    XdgAddressOpener& operator=(const XdgAddressOpener&) = delete;

    void Poll() override;
    // Children started and not yet answered for.
    size_t Running() const { return children_.size(); }

protected:
    void Launch(const std::string& address, Done done) override;

private:
    struct Child {
        pid_t pid = -1;
        int output = -1;   // the memory file holding what the child printed
        std::string address;
        Done done;
    };
    // Logs the outcome, closes the output, answers.
    void Finish(Child& child, bool known, int status);

    std::string program_;
    std::vector<Child> children_;
};

}  // namespace platform
