#pragma once

namespace engine {

// Asks the processor to start loading the cache line at p. A hint only: a null or stale address is
// harmless and changes no result. The frame's loops walk hundreds of objects spread over the heap
// and wait on memory; starting the next few loads early lets those waits overlap.
inline void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

}  // namespace engine
