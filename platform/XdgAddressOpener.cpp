#include "platform/XdgAddressOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "engine/services/Log.h"

extern char** environ;

namespace platform {

namespace {

std::string Outcome(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

void Reap(pid_t pid, std::string program, std::string address) {
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done < 0) return;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    engine::Log::Warning(program + " could not open " + engine::Log::Outside(address) + " (" + Outcome(status) + ")");
}

}  // namespace

void XdgAddressOpener::Launch(const std::string& address) {
    // posix_spawn rather than a bare fork: the game has threads, and only exec is safe in the child
    // of a threaded process.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::string program = program_;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        engine::Log::Error("cannot open " + engine::Log::Outside(address) + ": cannot run " + program_ + ": " + std::strerror(error));
        return;
    }
    engine::Log::Info("opening " + engine::Log::Outside(address) + " with " + program_);
    // A handler may run until the browser it started is closed: the game never waits for it.
    std::thread(Reap, pid, program_, address).detach();
}

}  // namespace platform
