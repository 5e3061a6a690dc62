// The stage table as a new player meets it: the real scene played by the designer's simulated
// players. Slow by nature (hours of play at 60 frames a second), so each run is shared by the tests.
#include <gtest/gtest.h>

#include "tools/balance/BalanceSim.h"

namespace {

TEST(BalanceSimActive, ShortRun) {
    const BalanceRun run = BalanceSim::Run(BalanceSim::Profile::Active, 0.1);
    EXPECT_GT(run.advertsWatched, 0);
}

}  // namespace
