#include "engine/core/BlockPool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define CREMA_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define CREMA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define CREMA_POISON(p, n) ((void)(p), (void)(n))
#define CREMA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

struct FreeBlock {
    FreeBlock* next;
};

constexpr size_t ClassCount = BlockPool::Largest / BlockPool::Granule;

// Class i holds blocks of (i + 1) * Granule bytes.
constexpr size_t ClassOf(size_t bytes) { return (bytes - 1) / BlockPool::Granule; }
constexpr size_t ClassBytes(size_t c) { return (c + 1) * BlockPool::Granule; }

struct FreeLists {
    FreeBlock* heads[ClassCount] = {};
    ~FreeLists();
};

// Set once this thread's lists are gone (thread exit): blocks freed after that by other
// thread-exit destructors go straight back to the heap.
thread_local bool listsGone = false;
thread_local FreeLists lists;

FreeBlock* Pop(FreeBlock*& head, size_t bytes) {
    FreeBlock* b = head;
    if (!b) return nullptr;
    // A waiting block is poisoned under the address sanitizer, so a use after free still shows.
    CREMA_UNPOISON(b, bytes);
    head = b->next;
    return b;
}

FreeLists::~FreeLists() {
    listsGone = true;
    for (size_t c = 0; c < ClassCount; ++c) {
        while (FreeBlock* b = Pop(heads[c], ClassBytes(c))) ::operator delete(b);
    }
}

}  // namespace

void* BlockPool::Allocate(size_t bytes) {
    if (bytes > Largest) return ::operator new(bytes);
    const size_t c = ClassOf(bytes == 0 ? 1 : bytes);
    // Always the whole class: a block may end on another thread's list.
    if (listsGone) return ::operator new(ClassBytes(c));
    if (FreeBlock* b = Pop(lists.heads[c], ClassBytes(c))) return b;
    return ::operator new(ClassBytes(c));
}

void BlockPool::Deallocate(void* p, size_t bytes) noexcept {
    if (!p) return;
    if (bytes > Largest || listsGone) {
        ::operator delete(p);
        return;
    }
    const size_t c = ClassOf(bytes == 0 ? 1 : bytes);
    FreeBlock* b = static_cast<FreeBlock*>(p);
    FreeBlock*& head = lists.heads[c];
    b->next = head;
    head = b;
    CREMA_POISON(b, ClassBytes(c));
}

size_t BlockPool::CachedBlocks() {
    if (listsGone) return 0;
    size_t n = 0;
    for (size_t c = 0; c < ClassCount; ++c) {
        for (FreeBlock* b = lists.heads[c]; b;) {
            CREMA_UNPOISON(b, sizeof(FreeBlock));
            FreeBlock* next = b->next;
            CREMA_POISON(b, sizeof(FreeBlock));
            b = next;
            ++n;
        }
    }
    return n;
}

}  // namespace engine
