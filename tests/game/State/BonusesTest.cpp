/*
 * Checks a scene's bonuses without a HUD: starting, moving the end, stopping, and keeping two
 * scenes apart. The fixture turns the Started and Ended signals into lines of one journal, so a
 * test can compare their number and order as well as the final state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/State/Bonuses.h"
#include "engine/core/Scene.h"

namespace {

// What the HUD's countdowns and the rules see of a scene's bonuses.
class BonusesTest : public ::testing::Test {
protected:
    void SetUp() override {
        started = bonuses().Started.Connect([this](BonusType t) { journal.push_back("start " + std::to_string(static_cast<int>(t))); });
        ended = bonuses().Ended.Connect([this](BonusType t) { journal.push_back("end " + std::to_string(static_cast<int>(t))); });
    }
    Bonuses& bonuses() { return Bonuses::Of(*scene); }

    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    std::vector<std::string> journal;
    // Declared last and so destroyed first: the handlers write to the journal, which must outlive
    // them.
    engine::ScopedConnection started, ended;
};

TEST_F(BonusesTest, ARestartMovesTheEndAndOnlyARunningBonusEnds) {
    bonuses().Start(BonusType::Rush, 100);
    bonuses().Start(BonusType::Rush, 130);
    EXPECT_TRUE(bonuses().IsRunning(BonusType::Rush));
    EXPECT_FALSE(bonuses().IsRunning(BonusType::Speed));
    EXPECT_EQ(bonuses().EndTime(BonusType::Rush), 130);
    bonuses().End(BonusType::Speed);   // never ran: nothing to end
    bonuses().End(BonusType::Rush);
    bonuses().End(BonusType::Rush);
    EXPECT_FALSE(bonuses().IsRunning(BonusType::Rush));
    // Rush has the value 2. A restart signals again, while ending an idle bonus adds no line.
    EXPECT_EQ(journal, (std::vector<std::string>{"start 2", "start 2", "end 2"}));
}

TEST_F(BonusesTest, EachSceneHasItsOwnAndAValueThatNamesNoBonusRunsNothing) {
    engine::Scene other;
    bonuses().Start(BonusType::Cups, 5);
    EXPECT_FALSE(Bonuses::Of(other).IsRunning(BonusType::Cups));
    EXPECT_EQ(&Bonuses::Of(*scene), &bonuses());
    // A value outside the enum must be ignored, not stored or used as an index.
    const auto none = static_cast<BonusType>(9);
    bonuses().Start(none, 5);
    EXPECT_FALSE(bonuses().IsRunning(none));
    EXPECT_EQ(bonuses().EndTime(none), 0);
}

}  // namespace
