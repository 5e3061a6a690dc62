#include "app/MallocTuning.h"

#include <malloc.h>

namespace app {

void MallocTuning::Apply() {
#if defined(__GLIBC__)
    constexpr int kBigBlock = 128 * 1024;
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, kBigBlock);
    mallopt(M_TRIM_THRESHOLD, kBigBlock);
#endif
}

}  // namespace app
