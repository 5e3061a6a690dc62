/*
 * Checks the random helpers: percentage chances, picking and shuffling list items, points in a
 * ring and a turn about z. The draws come from the engine's current generator, which the fixture
 * seeds, so results can be repeated by seeding it again. Where single values cannot be predicted,
 * the tests draw many times and check limits that hold for each draw or for the spread as a whole.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <stdexcept>
#include <vector>

#include "../engine/SceneServices.h"
#include "game/Quillmark/Libs/Numbers/xRandom.h"
#include "engine/core/GameObject.h"
#include "engine/services/Random.h"

using Quillmark::Numbers::xRandom;

namespace {

class xRandomTest : public ::testing::Test {
protected:
    // The same seed is set again in the repeat test below, which relies on the fixture starting
    // from it.
    enginetest::SceneServices services{77};
};

// 0 must fail and 100 must succeed on every draw. A chance of 30 should hit about 300 times in
// 1000, and the limits of 200 and 400 leave ample room.
TEST_F(xRandomTest, ChanceIsAPercentage) {
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(xRandom::Chance(0));
        EXPECT_TRUE(xRandom::Chance(100));
        hits += xRandom::Chance(30) ? 1 : 0;
    }
    EXPECT_GT(hits, 200);
    EXPECT_LT(hits, 400);
}

TEST_F(xRandomTest, RandomItemReachesEveryElement) {
    std::vector<int> items{10, 20, 30, 40};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(xRandom::RandomItem(items));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30, 40}));
    // Writing through the result changes one element of the list, which a returned copy would not
    // do.
    xRandom::RandomItem(items) = 5;   // a reference into the list
    EXPECT_EQ(std::count(items.begin(), items.end(), 5), 1);

    std::vector<int> empty;
    EXPECT_THROW(xRandom::RandomItem(empty), std::out_of_range);
}

TEST_F(xRandomTest, RandomizeShufflesInPlaceAndRepeatsUnderTheSameSeed) {
    std::vector<int> first(20);
    std::iota(first.begin(), first.end(), 0);
    std::vector<int> second = first;
    xRandom::Randomize(first);
    xRandom::Randomize(second);

    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(20);
    std::iota(identity.begin(), identity.end(), 0);
    // Sorting brings back 0 to 19, so the shuffle neither lost nor duplicated an element.
    EXPECT_EQ(sorted, identity);
    EXPECT_NE(first, identity);
    EXPECT_NE(first, second);   // each call has a generator of its own

    // Shuffling first was the first draw after the fixture's seeding, so going back to 77 has to
    // give that same order.
    engine::Random::Current().Seed(77);
    std::vector<int> again = identity;
    xRandom::Randomize(again);
    EXPECT_EQ(again, first);

    std::vector<int> tiny{1};
    xRandom::Randomize(tiny);
    EXPECT_EQ(tiny, std::vector<int>{1});
}

TEST_F(xRandomTest, PointAtCircleLiesInTheRing) {
    for (int i = 0; i < 500; ++i) {
        // The minimum of 2 and the maximum of 5 bound the distance from the origin, and the small
        // tolerance covers float rounding.
        const engine::Vector2 p = xRandom::GetPointAtCircle(2.0f, 5.0f, xRandom::VectorLimit::None, 0, 0);
        const float length = std::sqrt(p.x * p.x + p.y * p.y);
        EXPECT_GE(length, 2.0f - 1e-4f);
        EXPECT_LE(length, 5.0f + 1e-4f);
    }
}

TEST_F(xRandomTest, PointAtCircleHeldToAnAxis) {
    bool left = false, right = false;
    for (int i = 0; i < 200; ++i) {
        // The limit keeps y small while x is the full 1 to either side. The smallest |p.x| is
        // about 0.97 + 2 = 2.97, so 2.9 leaves a margin.
        const engine::Vector2 p = xRandom::GetPointAtCircle(1.0f, 3.0f, xRandom::VectorLimit::Y, 0.25f, 100);
        // v = (+-1, y) with |y| <= 0.25: |p.y| <= 0.25 * (1 + 2) and |p.x| >= 1 / |v| + 2.
        EXPECT_LE(std::fabs(p.y), 0.75f + 1e-4f);
        EXPECT_GE(std::fabs(p.x), 2.9f);
        (p.x < 0 ? left : right) = true;
    }
    // Both signs have to turn up, so the free axis is not tied to one side.
    EXPECT_TRUE(left && right);

    for (int i = 0; i < 50; ++i) {
        // With a minimum of 0 and a maximum of 1 the point is v itself, so y is exactly 1 or -1
        // and x stays within 0.1.
        const engine::Vector2 p = xRandom::GetPointAtCircle(0.0f, 1.0f, xRandom::VectorLimit::X, 0.1f, 100);
        EXPECT_LE(std::fabs(p.x), 0.1f + 1e-5f);
        EXPECT_FLOAT_EQ(std::fabs(p.y), 1.0f);
    }
}

TEST_F(xRandomTest, Random2DRotationDrawsOnlyTheZAngle) {
    engine::GameObject object("Spinner");
    engine::RectTransform& t = object.transform();
    t.localEulerAngles = {15, 25, 35};
    // Each starts at the opposite end of the range, so the first draw replaces them.
    float low = 360, high = 0;
    for (int i = 0; i < 300; ++i) {
        xRandom::Random2DRotation(t);
        EXPECT_EQ(t.localEulerAngles.x, 15);
        EXPECT_EQ(t.localEulerAngles.y, 25);
        EXPECT_GE(t.localEulerAngles.z, 0);
        EXPECT_LE(t.localEulerAngles.z, 360);
        low = std::min(low, t.localEulerAngles.z);
        high = std::max(high, t.localEulerAngles.z);
    }
    EXPECT_LT(low, 10);   // the whole turn is reached
    EXPECT_GT(high, 350);

    // Seeding twice with the same value shows that the angle depends on the generator alone and
    // not on the rotation already there.
    engine::Random::Current().Seed(77);
    xRandom::Random2DRotation(t);
    const float first = t.localEulerAngles.z;
    engine::Random::Current().Seed(77);
    xRandom::Random2DRotation(t);
    EXPECT_EQ(t.localEulerAngles.z, first);
}

}  // namespace
