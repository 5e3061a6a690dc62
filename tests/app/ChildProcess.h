#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace apptest {

// Checks `done` every 10 ms until it holds or `limit` has passed; whether it held.
inline bool PollUntil(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A program run beside the test, its stdout and stderr into files (or the test's own when empty),
// with the test's environment plus `env` (VAR=value, each replacing a variable of that name).
// Killed with SIGKILL if it still runs when the object goes.
class ChildProcess {
public:
    struct Spawn {
        std::vector<std::string> argv;
        std::string outFile, errFile;
        std::vector<std::string> env;
        int extraFd = -1;   // kept open in the child under its own number (e.g. for -displayfd)
    };

    explicit ChildProcess(Spawn spawn) {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string var = *e;
            bool replaced = false;
            for (const auto& v : spawn.env) replaced |= var.compare(0, v.find('=') + 1, v, 0, v.find('=') + 1) == 0;
            if (!replaced) environment.push_back(var);
        }
        environment.insert(environment.end(), spawn.env.begin(), spawn.env.end());
        std::vector<char*> argv, envp;
        for (auto& a : spawn.argv) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!spawn.outFile.empty())
            posix_spawn_file_actions_addopen(&actions, 1, spawn.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!spawn.errFile.empty())
            posix_spawn_file_actions_addopen(&actions, 2, spawn.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Opened with close-on-exec by the test; a dup2 onto itself clears the flag in the child.
        if (spawn.extraFd >= 0) posix_spawn_file_actions_adddup2(&actions, spawn.extraFd, spawn.extraFd);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void Signal(int signal) const {
        if (pid_ > 0) ::kill(pid_, signal);
    }
    // Its exit status once it has ended within `limit` (-1 when a signal ended it); nothing while
    // it still runs.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        if (pid_ <= 0) return status_;
        int status = 0;
        const bool ended = PollUntil(limit, [&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
        if (!ended) return std::nullopt;
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace apptest
