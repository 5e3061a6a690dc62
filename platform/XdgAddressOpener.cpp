#include "platform/XdgAddressOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "engine/services/Log.h"

extern char** environ;

namespace platform {

namespace {

std::string Outcome(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

// The first non-empty line the child printed, made safe for one log line.
std::string FirstLine(int fd) {
    if (fd < 0) return "";
    std::array<char, 512> buffer{};
    const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), 0);
    if (n <= 0) return "";
    std::string text(buffer.data(), static_cast<size_t>(n));
    size_t start = text.find_first_not_of("\r\n \t");
    if (start == std::string::npos) return "";
    const size_t end = text.find_first_of("\r\n", start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return engine::Log::Outside(line);
}

}  // namespace

XdgAddressOpener::~XdgAddressOpener() {
    for (Child& child : children_) {
        if (child.output >= 0) ::close(child.output);
    }
}

void XdgAddressOpener::Launch(const std::string& address, Done done) {
    // The child's output goes to a file of ours rather than the terminal, and a file never blocks
    // or breaks a browser that inherits it and writes on after the handler has gone.
    const int output = ::memfd_create("crema-xdg-open", MFD_CLOEXEC);
    // posix_spawn rather than a bare fork: the game has threads, and only exec is safe in the child
    // of a threaded process.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output >= 0) {
        posix_spawn_file_actions_adddup2(&actions, output, 1);
        posix_spawn_file_actions_adddup2(&actions, output, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::string program = program_;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        if (output >= 0) ::close(output);
        engine::Log::Error("cannot open " + engine::Log::Outside(address) + ": cannot run " + program_ + ": " + std::strerror(error));
        if (done) done(false);
        return;
    }
    engine::Log::Info("opening " + engine::Log::Outside(address) + " with " + program_);
    // A handler may run until the browser it started is closed: the game never waits for it.
    children_.push_back({pid, output, address, std::move(done)});
}

void XdgAddressOpener::Poll() {
    for (size_t i = 0; i < children_.size();) {
        int status = 0;
        pid_t done;
        do {
            done = ::waitpid(children_[i].pid, &status, WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done == 0) {
            ++i;
            continue;
        }
        // Taken out first: the answer may open another address.
        Child child = std::move(children_[i]);
        children_.erase(children_.begin() + static_cast<long>(i));
        Finish(child, done > 0, status);
    }
}

void XdgAddressOpener::Finish(Child& child, bool known, int status) {
    const std::string said = FirstLine(child.output);
    if (child.output >= 0) ::close(child.output);
    child.output = -1;
    const bool opened = known && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::string outcome = known ? Outcome(status) : "its end was not seen";
    const std::string tail = said.empty() ? "" : ": " + said;
    if (opened) {
        engine::Log::Info(program_ + " opened " + engine::Log::Outside(child.address) + " (" + outcome + ")" + tail);
    } else {
        engine::Log::Warning(program_ + " could not open " + engine::Log::Outside(child.address) + " (" + outcome + ")" + tail);
    }
    if (child.done) child.done(opened);
}

}  // namespace platform
