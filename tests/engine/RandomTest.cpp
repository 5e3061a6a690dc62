/*
 * Checks the seeded random source: which values its ranges can give, how it treats empty or
 * reversed bounds, and that a seed fixes the sequence. Every generator here starts from a fixed
 * seed, so a run repeats exactly. One test draws in step with the standard library's engine and
 * distribution and compares value by value.
 */
#include "engine/services/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>
#include <vector>

using engine::Random;

namespace {

// Enough draws that a range of four or five values shows them all, and that floats come close to
// both ends.
constexpr int Draws = 2000;

TEST(RandomTest, ExclusiveRangeNeverReachesItsEnd) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < Draws; ++i) seen.insert(r.RangeExclusive(-1, 3));
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
}

TEST(RandomTest, InclusiveRangeReachesBothEnds) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < Draws; ++i) seen.insert(r.RangeInclusive(-1, 3));
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2, 3}));
}

// The draws are written out so every build draws alike; on the desktop they must still be the
// standard library's, or a seed would give other games than it did before.
TEST(RandomTest, IntegerDrawsAreTheDesktopLibrarys) {
    struct Case {
        int lo, hi;
    };
    const Case cases[] = {{0, 0}, {0, 1}, {-1, 3}, {0, 99}, {5, 1000000}, {INT_MIN, INT_MAX}, {-7, 2}};
    for (uint64_t seed : {0ull, 7ull, 0x9e3779b97f4a7c15ull}) {
        for (const Case& c : cases) {
            // Both sides start afresh from the seed for each range and then advance together. If
            // one used up more engine values than the other on a draw, the later draws would part.
            Random r(seed);
            std::mt19937_64 gen(seed);
            std::uniform_int_distribution<int64_t> dist(c.lo, c.hi);
            for (int i = 0; i < 200; ++i) {
                ASSERT_EQ(r.RangeInclusive(c.lo, c.hi), dist(gen)) << "seed " << seed << " [" << c.lo << ", " << c.hi << "] draw " << i;
            }
        }
    }
}

TEST(RandomTest, EmptyAndSingleRanges) {
    Random r(1);
    // With nothing to choose from, an exclusive range gives its lower argument, also when the end
    // lies below it, as in the next line.
    EXPECT_EQ(r.RangeExclusive(5, 5), 5);
    EXPECT_EQ(r.RangeExclusive(5, 2), 5);
    EXPECT_EQ(r.RangeExclusive(5, 6), 5);
    EXPECT_EQ(r.RangeInclusive(4, 4), 4);
    for (int i = 0; i < 100; ++i) {
        const int v = r.RangeInclusive(3, 1);   // reversed bounds still stay within them
        EXPECT_TRUE(v >= 1 && v <= 3) << v;
    }
}

TEST(RandomTest, FullIntRangeStaysInRange) {
    Random r(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The distance between these bounds is 2^32 - 1, which overflows a signed int, so the span
        // has to be worked out in a wider or unsigned type.
        const int v = r.RangeExclusive(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
        // Any int is a valid result here, so there is nothing to compare; the call just has to
        // cope with a span of 2^32 values.
        r.RangeInclusive(INT_MIN, INT_MAX);
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatsStayWithinTheirBounds) {
    Random r(11);
    // The extremes start at the wrong ends so that the draws pull them apart.
    float lo = 1, hi = 0;
    for (int i = 0; i < Draws; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float x = r.Range(-2.5f, 4.0f);
        ASSERT_GE(x, -2.5f);
        ASSERT_LE(x, 4.0f);
    }
    // About 20 of 2000 even draws fall in the lowest hundredth, and as many in the highest.
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

// Takes the generator by reference, so each call moves it on by 50 draws.
std::vector<int> Sequence(Random& r) {
    std::vector<int> out;
    for (int i = 0; i < 50; ++i) out.push_back(r.RangeExclusive(0, 1000));
    return out;
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    const auto first = Sequence(a);
    EXPECT_EQ(first, Sequence(b));
    EXPECT_NE(first, Sequence(c));
    // By now a has moved on 50 draws; seeding must rewind it to the start of the sequence.
    a.Seed(42);
    EXPECT_EQ(Sequence(a), first);
}

}  // namespace
