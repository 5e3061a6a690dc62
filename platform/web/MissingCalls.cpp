// C library calls that emscripten declares but does not provide. A page has one processor for
// the game and starts no programs: the calls fail as a system without them would, and the
// callers take their fallbacks (one rasterising thread, no address opened by a program).
#include <errno.h>
#include <sched.h>
#include <spawn.h>

extern "C" {

int sched_getaffinity(pid_t, size_t, cpu_set_t*) {
    errno = ENOSYS;
    return -1;
}

int __sched_cpucount(size_t, const cpu_set_t*) { return 1; }

// The address opener keeps a handler's output in a memory file; a page starts no handler.
int memfd_create(const char*, unsigned int) {
    errno = ENOSYS;
    return -1;
}

int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*, char* const[],
                 char* const[]) {
    return ENOSYS;
}

}  // extern "C"

// A page loads no libraries at run time (emscripten's own dlopen ends the program): the loaders
// see a library that is not there, as the desktop does when a module is missing.
#include <dlfcn.h>

extern "C" {

void* dlopen(const char*, int) { return nullptr; }
void* dlsym(void*, const char*) { return nullptr; }
int dlclose(void*) { return 0; }

}  // extern "C"
