// A page starts no programs: emscripten's spawn.h lacks this call, and any spawn fails anyway.
#pragma once
#include_next <spawn.h>
#include <errno.h>

static inline int posix_spawn_file_actions_addclosefrom_np(posix_spawn_file_actions_t*, int) { return ENOSYS; }
