#include "platform/ShelfPacker.h"

#include <algorithm>

namespace platform {

ShelfPacker::ShelfPacker(int width, int height) : width_(width), height_(height) {}

std::optional<ShelfPacker::Slot> ShelfPacker::Take(int index, int w, int h) {
    Shelf& shelf = shelves_[static_cast<std::size_t>(index)];
    int x = -1;
    for (auto it = shelf.free.begin(); it != shelf.free.end(); ++it) {
        // First fit: the rectangle takes the hole's left end and the rest stays a hole, so the
        // list remains sorted by x.
        if (it->w < w) continue;
        x = it->x;
        it->x += w;
        it->w -= w;
        if (it->w == 0) shelf.free.erase(it);
        break;
    }
    if (x < 0) {
        if (shelf.cursor + w > width_) return std::nullopt;
        x = shelf.cursor;
        shelf.cursor += w;
    }
    ++shelf.used;
    ++allocated_;
    return Slot{x, shelf.y, w, h, index};
}

std::optional<ShelfPacker::Slot> ShelfPacker::Allocate(int w, int h) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
    const int cls = ClassHeight(h);
    const int count = static_cast<int>(shelves_.size());
    // A shelf of this class or, when that is full, of a little taller one: a shelf per class
    // would leave most rows short, and the page's height is what it costs.
    for (int shelfClass = cls; shelfClass * 3 <= cls * 5; shelfClass += kClassStep) {
        for (int i = 0; i < count; ++i) {
            if (shelves_[static_cast<std::size_t>(i)].classHeight != shelfClass) continue;
            if (auto slot = Take(i, w, h)) return slot;
        }
    }
    // The shortest emptied shelf tall enough takes the new class; what it has to spare goes to
    // the shelf merged into it or, at the bottom, back to the page.
    int empty = -1;
    for (int i = 0; i < count; ++i) {
        const Shelf& shelf = shelves_[static_cast<std::size_t>(i)];
        if (shelf.used != 0 || shelf.height < cls) continue;
        if (empty < 0 || shelf.height < shelves_[static_cast<std::size_t>(empty)].height) empty = i;
    }
    if (empty >= 0) {
        Shelf& shelf = shelves_[static_cast<std::size_t>(empty)];
        const int spare = shelf.height - cls;
        if (spare > 0 && empty + 1 == count) {
            shelf.height = cls;
            bottom_ = shelf.y + cls;
        } else if (spare > 0 && shelves_[static_cast<std::size_t>(empty) + 1].height == 0) {
            Shelf& rest = shelves_[static_cast<std::size_t>(empty) + 1];
            shelf.height = cls;
            rest = Shelf{};
            rest.y = shelf.y + cls;
            rest.height = spare;
        }
        shelf.classHeight = cls;
        shelf.cursor = 0;
        shelf.free.clear();
        return Take(empty, w, h);
    }
    if (bottom_ + cls <= height_) {
        Shelf shelf;
        shelf.y = bottom_;
        shelf.height = cls;
        shelf.classHeight = cls;
        shelves_.push_back(shelf);
        bottom_ += cls;
        return Take(count, w, h);
    }
    // The page is cut into shelves: rather than fail, any taller one with room, the least
    // height wasted first. Evictions leave long free runs on shelves of other classes.
    std::vector<int> taller;
    for (int i = 0; i < count; ++i) {
        const Shelf& shelf = shelves_[static_cast<std::size_t>(i)];
        if (shelf.used > 0 && shelf.height >= cls) taller.push_back(i);
    }
    std::stable_sort(taller.begin(), taller.end(), [&](int a, int b) {
        return shelves_[static_cast<std::size_t>(a)].height < shelves_[static_cast<std::size_t>(b)].height;
    });
    for (int i : taller) {
        if (auto slot = Take(i, w, h)) return slot;
    }
    return std::nullopt;
}

// An emptied shelf joins the empty ones beside it, so a run of short shelves freed by evictions
// can take a taller class. A shelf merged into the one above it keeps its index with no height.
void ShelfPacker::Merge(int index) {
    auto at = static_cast<std::size_t>(index);
    // Shelves are kept in page order; those merged away (no height) belong to the one before.
    for (;;) {
        std::size_t below = at + 1;
        while (below < shelves_.size() && shelves_[below].height == 0) ++below;
        if (below >= shelves_.size() || shelves_[below].used != 0) break;
        shelves_[at].height += shelves_[below].height;
        shelves_[below] = Shelf{};
    }
    std::size_t above = at;
    while (above > 0 && shelves_[above - 1].height == 0) --above;
    if (above > 0 && shelves_[above - 1].used == 0) {
        Shelf& up = shelves_[above - 1];
        up.height += shelves_[at].height;
        shelves_[at] = Shelf{};
    }
}

void ShelfPacker::Release(const Slot& slot) {
    if (slot.shelf < 0 || slot.shelf >= static_cast<int>(shelves_.size())) return;
    Shelf& shelf = shelves_[static_cast<std::size_t>(slot.shelf)];
    if (shelf.used == 0) return;
    --shelf.used;
    --allocated_;
    if (shelf.used == 0) {
        shelf.cursor = 0;
        shelf.free.clear();
        Merge(slot.shelf);
        // Empty shelves at the bottom go back to the page.
        while (!shelves_.empty() && shelves_.back().used == 0) shelves_.pop_back();
        bottom_ = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
        return;
    }
    auto at = std::lower_bound(shelf.free.begin(), shelf.free.end(), slot.x,
                               [](const Span& s, int x) { return s.x < x; });
    at = shelf.free.insert(at, Span{slot.x, slot.w});
    // Merge with the neighbours.
    if (at + 1 != shelf.free.end() && at->x + at->w == (at + 1)->x) {
        at->w += (at + 1)->w;
        shelf.free.erase(at + 1);
    }
    if (at != shelf.free.begin() && (at - 1)->x + (at - 1)->w == at->x) {
        (at - 1)->w += at->w;
        at = shelf.free.erase(at) - 1;
    }
    if (at->x + at->w == shelf.cursor) {
        shelf.cursor = at->x;
        shelf.free.erase(at);
    }
}

}  // namespace platform

