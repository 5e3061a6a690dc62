/*
 * Checks that a part divided by its whole comes back as a fraction or, with false, times 100, also
 * outside 0 to 100 percent.
 */
#include <gtest/gtest.h>

#include "game/Quillmark/Libs/Numbers/xMathf.h"

using Quillmark::Numbers::xMathf;

namespace {

TEST(xMathfTest, PercentageFromNumberIsNotClamped) {
    EXPECT_FLOAT_EQ(xMathf::PercentageFromNumber(25, 200, true), 0.125f);
    EXPECT_FLOAT_EQ(xMathf::PercentageFromNumber(25, 200, false), 12.5f);
    EXPECT_FLOAT_EQ(xMathf::PercentageFromNumber(150, 100, true), 1.5f);
    EXPECT_FLOAT_EQ(xMathf::PercentageFromNumber(-50, 100, false), -50.0f);
}

}  // namespace
