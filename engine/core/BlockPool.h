#pragma once
#include <cstddef>
#include <new>

namespace engine {

// Recycles the memory of scene objects, components and their small lists. A cup's tree is made
// and freed every few frames, thirty at once in a busy frame, and malloc keeps only a handful of
// freed blocks of one size at hand: the rest of such a burst took its slow path both ways. Each
// thread keeps its own lists, so nothing is shared; a block may go back on another thread than the
// one that took it (the scene is built on one and runs on another).
class BlockPool {
public:
    // Sizes are rounded up to a multiple of Granule; larger requests go straight to the heap.
    static constexpr size_t Granule = 16;
    static constexpr size_t Largest = 1024;

    static void* Allocate(size_t bytes);
    // bytes as given to Allocate.
    static void Deallocate(void* p, size_t bytes) noexcept;
    // Blocks waiting on this thread's lists (for tests).
    static size_t CachedBlocks();
};

// A standard allocator over BlockPool, for allocate_shared and containers.
template <class T>
class PoolAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned types need their own allocator");

public:
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { BlockPool::Deallocate(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

}  // namespace engine
