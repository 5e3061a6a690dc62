#pragma once
#include <optional>
#include <vector>

namespace platform {

// Packs rectangles into one page in rows ("shelves") of a few fixed height classes; a shelf also
// takes rectangles of a class down to 3/5 of its own. Freed space is reused within a shelf, and a
// shelf that empties can take any class that fits. Cached text changes often, so reuse matters
// more than the tightest packing.
class ShelfPacker {
public:
    struct Slot {
        int x = 0, y = 0, w = 0, h = 0;
        int shelf = -1;
    };

    ShelfPacker(int width, int height);

    // A free rectangle of at least w x h, or nothing when the page is full.
    std::optional<Slot> Allocate(int w, int h);
    void Release(const Slot& slot);

    int Allocated() const { return allocated_; }
    static constexpr int kClassStep = 8;
    static int ClassHeight(int h) { return (h + kClassStep - 1) / kClassStep * kClassStep; }

private:
    struct Span {
        int x, w;
    };
    struct Shelf {
        int y = 0, height = 0, classHeight = 0;
        int cursor = 0;   // everything right of it is free
        int used = 0;
        std::vector<Span> free;   // freed holes left of the cursor, sorted by x
    };
    std::optional<Slot> Take(int index, int w, int h);
    void Merge(int index);

    int width_, height_;
    int bottom_ = 0;
    int allocated_ = 0;
    std::vector<Shelf> shelves_;
};

}  // namespace platform
