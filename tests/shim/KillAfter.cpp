// Preloaded into a crema run by the crash tests: kills the process with SIGKILL right after the
// Nth file step that succeeds (rename, unlink, remove, fsync, fdatasync) on a file of one folder,
// as a crash or a pulled plug at that instant would. Steps are counted across the whole run, so a
// test can first count them and then stop the run after each one in turn.
//   CREMA_KILL_DIR    the folder whose files count (the folder itself counts for its own fsync)
//   CREMA_KILL_AFTER  N: kill after the Nth step; 0 or unset: never
//   CREMA_KILL_COUNT  a file that gets the number of steps when the process exits by itself
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

struct Shim {
    std::string dir;
    long after = 0;
    long count = 0;
    const char* countFile = nullptr;

    Shim() {
        if (const char* d = getenv("CREMA_KILL_DIR")) dir = d;
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        if (const char* n = getenv("CREMA_KILL_AFTER")) after = strtol(n, nullptr, 10);
        countFile = getenv("CREMA_KILL_COUNT");
    }
    ~Shim() {
        if (!countFile) return;
        if (FILE* f = fopen(countFile, "w")) {
            fprintf(f, "%ld\n", count);
            fclose(f);
        }
    }
    bool Counts(const char* path) const {
        if (dir.empty() || !path) return false;
        std::string p = path;
        if (p == dir) return true;
        const size_t slash = p.rfind('/');
        return slash != std::string::npos && p.substr(0, slash) == dir;
    }
    void Step(const char* path) {
        if (!Counts(path)) return;
        if (++count == after) raise(SIGKILL);
    }
    void StepFd(int fd) {
        char link[64];
        char target[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = readlink(link, target, sizeof target - 1);
        if (n <= 0) return;
        target[n] = '\0';
        Step(target);
    }
};

Shim& Get() {
    static Shim shim;
    return shim;
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int rename(const char* from, const char* to) {
    static auto real = Next<int (*)(const char*, const char*)>("rename");
    const int rc = real(from, to);
    if (rc == 0) Get().Step(to);
    return rc;
}

int unlink(const char* path) {
    static auto real = Next<int (*)(const char*)>("unlink");
    const int rc = real(path);
    if (rc == 0) Get().Step(path);
    return rc;
}

int remove(const char* path) {
    static auto real = Next<int (*)(const char*)>("remove");
    const int rc = real(path);
    if (rc == 0) Get().Step(path);
    return rc;
}

int fsync(int fd) {
    static auto real = Next<int (*)(int)>("fsync");
    const int rc = real(fd);
    if (rc == 0) Get().StepFd(fd);
    return rc;
}

int fdatasync(int fd) {
    static auto real = Next<int (*)(int)>("fdatasync");
    const int rc = real(fd);
    if (rc == 0) Get().StepFd(fd);
    return rc;
}

}  // extern "C"
