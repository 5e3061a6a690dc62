// The game-services facade logs its calls and keeps one instance a run.
#include <gtest/gtest.h>

#include "../engine/SceneServices.h"
#include "game/Quillmark/Libs/GameServices/xGameServices.h"

namespace {

using Quillmark::GameServices::xGameServices;

TEST(xGameServicesTest, EachCallLogsItsLineAndTheInstanceIsOneARun) {
    // Created before the first call, because the facade's lines are read back from this log.
    enginetest::SceneServices services;
    xGameServices& first = xGameServices::Instance();
    // The address is compared, so an equal copy would not pass.
    EXPECT_EQ(&first, &xGameServices::Instance());
    EXPECT_FALSE(first.userAuntificated);

    first.Launch();
    first.SignInCallback(true);
    first.SendScores(1500, "A", "B");
    first.ShowLeaderboard();
    std::vector<std::string> lines;
    for (const auto& e : services.log->Entries()) {
        EXPECT_EQ(e.level, engine::LogLevel::Info);
        lines.push_back(e.line);
    }
    // The whole list is compared, so a missing, additional or reordered line fails too. Both board
    // names end up in one line.
    EXPECT_EQ(lines, (std::vector<std::string>{"GameServices: Login", "GameServices: SignInCallback",
                                               "GameServices: Send data to board: 1500, to A or B",
                                               "GameServices: ShowLeaderboard"}));
    // Even SignInCallback(true) leaves the flag as it was before the calls.
    EXPECT_FALSE(first.userAuntificated);
}

}  // namespace
