#include "platform/ShelfPacker.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using platform::ShelfPacker;

// Edges that only touch do not count: a slot at x 0 with width 64 and one at x 64 are neighbours.
bool Overlap(const ShelfPacker::Slot& a, const ShelfPacker::Slot& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(ShelfPackerTest, SlotsStayInsideThePageAndNeverOverlap) {
    ShelfPacker packer(512, 512);
    // A fixed seed repeats the same sequence on each run, so a failing step can be reached again.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> size(4, 120);
    std::vector<ShelfPacker::Slot> live;
    int failures = 0;
    for (int step = 0; step < 4000; ++step) {
        // About one step in three releases, so slots pile up until the page runs out of room.
        if (!live.empty() && rng() % 3 == 0) {
            std::size_t i = rng() % live.size();
            packer.Release(live[i]);
            live.erase(live.begin() + static_cast<long>(i));
            continue;
        }
        auto slot = packer.Allocate(size(rng), size(rng));
        if (!slot) {
            ++failures;
            continue;
        }
        ASSERT_GE(slot->x, 0);
        ASSERT_GE(slot->y, 0);
        ASSERT_LE(slot->x + slot->w, 512);
        ASSERT_LE(slot->y + slot->h, 512);
        for (const auto& other : live) ASSERT_FALSE(Overlap(*slot, other)) << "step " << step;
        live.push_back(*slot);
    }
    EXPECT_EQ(packer.Allocated(), static_cast<int>(live.size()));
    EXPECT_GT(failures, 0);   // the page did fill up at times, so reuse was exercised
    for (const auto& slot : live) packer.Release(slot);
    EXPECT_EQ(packer.Allocated(), 0);
    // Needs the full page in one piece, so shelves left split after the releases would fail it.
    EXPECT_TRUE(packer.Allocate(512, 512));   // everything came back
}

TEST(ShelfPackerTest, FreedSpaceIsReused) {
    ShelfPacker packer(256, 256);
    std::vector<ShelfPacker::Slot> slots;
    while (auto slot = packer.Allocate(64, 64)) slots.push_back(*slot);
    // Four columns by four rows of 64 fill the 256 page.
    ASSERT_EQ(slots.size(), 16u);

    packer.Release(slots[5]);
    auto again = packer.Allocate(60, 60);   // same height class, fits the hole
    ASSERT_TRUE(again);
    EXPECT_EQ(again->x, slots[5].x);
    EXPECT_EQ(again->y, slots[5].y);
    // The 60 wide slot leaves only 4 columns of the hole, and the other 15 slots are still held.
    EXPECT_FALSE(packer.Allocate(64, 64));

    // Neighbouring holes merge into room for a wider one.
    packer.Release(slots[8]);
    packer.Release(slots[9]);
    // Exactly the two holes together, 64 + 64, with nothing else free that is wide enough.
    auto wide = packer.Allocate(128, 64);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->x, slots[8].x);
}

TEST(ShelfPackerTest, AnEmptiedShelfTakesAnotherHeight) {
    ShelfPacker packer(128, 128);
    auto top = packer.Allocate(128, 64);
    auto bottom = packer.Allocate(128, 64);
    ASSERT_TRUE(top && bottom);
    // Both shelves are taken across their full width, so even a small rectangle finds no room.
    EXPECT_FALSE(packer.Allocate(10, 10));
    packer.Release(*top);
    auto other = packer.Allocate(100, 40);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->y, top->y);
}

// Evictions free shelves here and there; empty neighbours used to stay too short for anything
// taller than each of them.
TEST(ShelfPackerTest, EmptiedNeighboursMergeIntoATallerShelf) {
    ShelfPacker packer(128, 96);
    auto a = packer.Allocate(128, 32), b = packer.Allocate(128, 32), c = packer.Allocate(128, 32);
    ASSERT_TRUE(a && b && c);
    packer.Release(*b);
    packer.Release(*a);
    auto tall = packer.Allocate(128, 60);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->y, 0);
    // Taken by a shorter one, the merged shelf keeps only what it needs; the rest stays free.
    packer.Release(*tall);
    auto low = packer.Allocate(128, 24);
    ASSERT_TRUE(low);
    EXPECT_EQ(low->y, 0);
    auto rest = packer.Allocate(128, 40);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->y, 24);
    EXPECT_FALSE(packer.Allocate(10, 10));
}

// With the page cut into shelves, a rectangle far shorter than a shelf with room used to fail.
TEST(ShelfPackerTest, AFullPageUsesRoomOnAnyTallerShelf) {
    ShelfPacker packer(128, 96);
    ASSERT_EQ(packer.Allocate(40, 64)->y, 0);    // room left on the right
    ASSERT_EQ(packer.Allocate(128, 32)->y, 64);  // full
    auto small = packer.Allocate(60, 16);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->y, 0);
    EXPECT_EQ(small->x, 40);
    EXPECT_FALSE(packer.Allocate(60, 16));
}

// A shelf per height class left most rows short and the page twice as tall as its contents.
TEST(ShelfPackerTest, ShorterRectanglesShareATallerShelf) {
    struct Case {
        const char* name;
        int w, h;
        int shelfY;   // the shelf it lands on
    };
    ShelfPacker packer(256, 256);
    ASSERT_EQ(packer.Allocate(100, 40)->y, 0);    // a 40 shelf at the top
    ASSERT_EQ(packer.Allocate(200, 24)->y, 40);   // far shorter: a 24 shelf of its own
    // The order matters, as all cases share one packer. The 24 shelf starts with 56 columns free
    // and the first case leaves 46, so the 100 wide one goes to the 40 shelf, where 24 / 40 is
    // just three fifths. By the last case the 24 shelf has 26 columns left, too few for 30, and 15
    // is too short for the 40 shelf. The new shelf starts at 120, below the one opened at 72.
    const Case cases[] = {
        {"its own class first", 10, 24, 40},
        {"its own class full: a taller one down to three fifths", 100, 24, 0},
        {"a shorter one of the class", 10, 20, 40},
        {"two thirds of a shelf's class joins it", 10, 16, 40},
        {"under half opens a shelf", 10, 8, 64},
        {"taller than every shelf opens one", 10, 41, 72},
        {"no room where it may go opens one", 30, 15, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto slot = packer.Allocate(c.w, c.h);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->y, c.shelfY);
        // The slot keeps the height asked for, even on a taller shelf.
        EXPECT_EQ(slot->h, c.h);
    }
}

TEST(ShelfPackerTest, RejectsWhatCannotFit) {
    ShelfPacker packer(64, 64);
    EXPECT_FALSE(packer.Allocate(0, 10));
    EXPECT_FALSE(packer.Allocate(10, -1));
    EXPECT_FALSE(packer.Allocate(65, 10));
    EXPECT_FALSE(packer.Allocate(10, 65));
    // The whole page is still free, so the refused requests took up nothing.
    EXPECT_TRUE(packer.Allocate(64, 64));
}

}  // namespace
