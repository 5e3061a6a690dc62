/*
 * Both methods set glibc's process-wide malloc parameters, and have empty bodies where __GLIBC__
 * is not defined.
 */
#include "app/MallocTuning.h"

#include <malloc.h>

namespace app {

void MallocTuning::Apply() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

void MallocTuning::ReturnBigBlocks() {
#if defined(__GLIBC__)
    constexpr int kBigBlock = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kBigBlock);
    mallopt(M_TRIM_THRESHOLD, kBigBlock);
    malloc_trim(0);
#endif
}

}  // namespace app
