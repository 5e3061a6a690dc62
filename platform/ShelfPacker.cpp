/*
 * Places rectangles on a page that is cut into horizontal shelves stacked from the top down.
 * Allocate picks or opens a shelf and Take finds the x position within it, first in holes left by
 * earlier releases, then at the shelf's cursor. Release turns a slot back into a hole, joined with
 * its neighbours. A Slot carries its shelf's index, so shelves are removed from the end of the
 * list only and the other indices stay valid.
 */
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
    // An emptied shelf tall enough takes the new class.
    for (int i = 0; i < count; ++i) {
        Shelf& shelf = shelves_[static_cast<std::size_t>(i)];
        if (shelf.used != 0 || shelf.height < cls) continue;
        // Only the class changes; height keeps the shelf's real size. A shelf 40 high lent to
        // class 16 can take class 40 again once it empties.
        shelf.classHeight = cls;
        shelf.cursor = 0;
        shelf.free.clear();
        return Take(i, w, h);
    }
    if (bottom_ + cls > height_) return std::nullopt;
    Shelf shelf;
    shelf.y = bottom_;
    shelf.height = cls;
    shelf.classHeight = cls;
    shelves_.push_back(shelf);
    bottom_ += cls;
    // count was read before the push, so it is the new shelf's index.
    return Take(count, w, h);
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
        // Empty shelves at the bottom go back to the page.
        while (!shelves_.empty() && shelves_.back().used == 0) {
            bottom_ = shelves_.back().y;
            shelves_.pop_back();
        }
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
    // A hole that reaches the cursor joins the free space right of it. With the cursor at 60 and a
    // hole at 10 to 20, releasing 20 to 60 merges both and moves the cursor back to 10.
    if (at->x + at->w == shelf.cursor) {
        shelf.cursor = at->x;
        shelf.free.erase(at);
    }
}

}  // namespace platform
