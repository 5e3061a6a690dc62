// The stage table as a new player meets it, played on the real scene by the designer's simulated
// players at 60 frames a second of game time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/balance/BalanceSim.h"

namespace {

// Twenty-four hours of play: a day of sessions for an idle player to open the whole factory, with
// room for the table's about 14 hours to move, and short enough to simulate on every change of it.
constexpr double HorizonHours = 24;

class BalanceSimTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Every upgrade saves the factory durably: a memory-backed folder keeps the run fast.
        if (std::filesystem::is_directory("/dev/shm")) ::setenv("TMPDIR", "/dev/shm", 1);
    }
    // Stops once every stage is open: the rest of the horizon has nothing left to check.
    static BalanceRun Idle(double hours) { return BalanceSim::Run(BalanceSim::Profile::Idle, hours, 60, true); }
};

TEST_F(BalanceSimTest, ANewIdlePlayerOpensStageTwoWithinFourMinutes) {
    const BalanceRun run = Idle(0.25);
    ASSERT_GE(run.stageOpenedAt[1], 0) << "stage 2 not open after a quarter of an hour";
    EXPECT_LE(run.stageOpenedAt[1], 4.0);
}

TEST_F(BalanceSimTest, AnIdlePlayerOpensEveryStageWithinTheHorizon) {
#ifdef CREMA_SANITIZED
    GTEST_SKIP() << "a day of play takes too long under the sanitizers; the optimised builds run it";
#endif
    const BalanceRun run = Idle(HorizonHours);
    std::string missing;
    for (size_t s = 0; s < run.stageOpenedAt.size(); ++s)
        if (run.stageOpenedAt[s] < 0) missing += " " + std::to_string(s + 1);
    EXPECT_TRUE(missing.empty()) << "not open after " << HorizonHours << " h of idle play: stages" << missing;
    for (size_t s = 1; s < run.stageOpenedAt.size(); ++s)
        EXPECT_GT(run.stageOpenedAt[s], run.stageOpenedAt[s - 1]) << "stage " << s + 1 << " opened with the one before it";
}

TEST_F(BalanceSimTest, AnActivePlayerWatchesAdvertsAndIsNeverBehindTheIdleOne) {
    const double hours = 0.25;
    const BalanceRun idle = Idle(hours);
    const BalanceRun active = BalanceSim::Run(BalanceSim::Profile::Active, hours);
    EXPECT_GT(active.advertsWatched, 10) << "an advert takes about eight seconds, offers come every half minute";
    EXPECT_GT(active.levelAtEnd, idle.levelAtEnd);
    for (size_t s = 1; s < idle.stageOpenedAt.size(); ++s) {
        if (idle.stageOpenedAt[s] < 0 || idle.stageOpenedAt[s] > hours * 60) break;
        ASSERT_GE(active.stageOpenedAt[s], 0) << "stage " << s + 1;
        EXPECT_LT(active.stageOpenedAt[s], idle.stageOpenedAt[s]) << "stage " << s + 1;
    }
    EXPECT_EQ(idle.advertsWatched, 0);
}

// Ctrl-click buys what one click per purchase took many for; the money, not the clicks, still
// decides what is bought.
TEST_F(BalanceSimTest, BuyingAidsCutTheActivePlayersUpgradeClicksFiveTimes) {
    const double hours = 0.5;
    const BalanceRun plain = BalanceSim::Run(BalanceSim::Profile::Active, hours);
    const BalanceRun aided = BalanceSim::Run(BalanceSim::Profile::Active, hours, 60, false, true);
    ASSERT_GT(aided.upgradeClicks, 0);
    EXPECT_GE(plain.upgradeClicks, 5 * aided.upgradeClicks) << plain.upgradeClicks << " against " << aided.upgradeClicks;
    EXPECT_LT(aided.clicks, plain.clicks);
    // Buying in bulk is the same purchases sooner: the aided player is not behind.
    EXPECT_GE(aided.levelAtEnd, plain.levelAtEnd);
}

}  // namespace
