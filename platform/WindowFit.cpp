#include "platform/WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

int64_t Overlap(const WindowFit::Rect& a, const WindowFit::Rect& b) {
    const int64_t w = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width) - std::max(a.x, b.x);
    const int64_t h = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// width x height shrunk to fit within room x roomHeight, its shape kept.
void Shrink(int& width, int& height, int room, int roomHeight) {
    if (width <= room && height <= roomHeight) return;
    const int64_t w = width, h = height;
    if (w * roomHeight > h * room) {   // the width is what limits
        width = room;
        height = static_cast<int>(int64_t{room} * h / w);
    } else {
        height = roomHeight;
        width = static_cast<int>(int64_t{roomHeight} * w / h);
    }
}

// Where a side is below `least`: the smallest size of the shape shapeWidth x shapeHeight (what
// was asked for, so that a size fitted once fits to itself again) with neither side below it.
void AtLeast(int& width, int& height, int least, int shapeWidth, int shapeHeight) {
    if (width >= least && height >= least) return;
    const int64_t w = shapeWidth, h = shapeHeight;
    if (w <= h) {
        width = least;
        height = static_cast<int>((int64_t{least} * h + w - 1) / w);
    } else {
        height = least;
        width = static_cast<int>((int64_t{least} * w + h - 1) / h);
    }
}

// Where a side of `length` starts within [low, high] (the room's first and last point): at
// `wanted` moved into the room, or centred without one; at low when it is longer than the room.
int Along(std::optional<int> wanted, int length, int low, int high) {
    const int last = high - length;   // the furthest start that still ends inside
    if (last <= low) return low;
    if (!wanted) return low + (last - low) / 2;
    return std::clamp(*wanted, low, last);
}

}  // namespace

WindowFit::Rect WindowFit::Place(const Request& request, const std::vector<Rect>& usable, const Frame& frame) {
    Rect out{request.x.value_or(0), request.y.value_or(0), request.width, request.height};
    if (usable.empty() || request.width <= 0 || request.height <= 0) return out;

    // The remembered place with the frame around it, and the display that holds most of it.
    std::optional<Rect> framed;
    if (request.x && request.y) {
        framed = Rect{*request.x - frame.left, *request.y - frame.top, request.width + frame.left + frame.right,
                      request.height + frame.top + frame.bottom};
    }
    size_t display = 0;
    int64_t most = 0;
    for (size_t i = 0; framed && i < usable.size(); ++i) {
        if (const int64_t common = Overlap(*framed, usable[i]); common > most) {
            most = common;
            display = i;
        }
    }
    const Rect& area = usable[display];
    const int roomWidth = area.width - frame.left - frame.right;
    const int roomHeight = area.height - frame.top - frame.bottom;
    if (!request.sizeFixed) {
        Shrink(out.width, out.height, std::max(roomWidth, 1), std::max(roomHeight, 1));
        AtLeast(out.width, out.height, MinSide, request.width, request.height);
    }
    // A place on no display counts as none: the window comes back centred.
    const bool onDisplay = most > 0;
    const int left = area.x + frame.left, top = area.y + frame.top;
    out.x = Along(onDisplay ? request.x : std::nullopt, out.width, left, left + roomWidth);
    out.y = Along(onDisplay ? request.y : std::nullopt, out.height, top, top + roomHeight);
    return out;
}

}  // namespace platform
