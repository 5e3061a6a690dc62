/*
 * Turns a key of the saved progress into its text. ToString uses the key's number as an index into
 * a table of names, so the table has to stay in the order of the enumeration in the header.
 */
#include "game/Controllers/Game/PlayerPrefsNames.h"

#include <array>
#include <string_view>

namespace {

// Position is the only link to the enumeration: Stage2AdsWatched is value 9 and must stand at
// index 9. A missing entry would still compile and leave the last name empty.
constexpr std::array<std::string_view, PlayerPrefsNamesCount> Names = {
    "Sound",
    "Money",
    "LastPlay",
    "Level",
    "TotallyEarned",
    "FirstLaunch",
    "TapTutorialPassed",
    "SwipeTutorialPassed",
    "CupTutorialPassed",
    "Stage2AdsWatched",
    "Stage3AdsWatched",
    "Stage4AdsWatched",
    "Stage5AdsWatched",
    "Stage6AdsWatched",
    "Stage7AdsWatched",
    "Stage8AdsWatched",
    "Stage9AdsWatched",
    "Stage10AdsWatched",
    "Stage11AdsWatched",
    "Stage12AdsWatched",
    "Stage13AdsWatched",
    "Stage14AdsWatched",
    "Stage15AdsWatched",
    "Stage16AdsWatched",
    "Stage17AdsWatched",
    "Stage18AdsWatched",
    "Stage19AdsWatched",
    "Stage20AdsWatched",
    "Stage21AdsWatched",
    "Stage22AdsWatched",
    "Stage23AdsWatched",
    "Stage24AdsWatched",
    "Stage25AdsWatched",
    "Stage26AdsWatched",
    "Stage27AdsWatched",
    "Stage28AdsWatched",
    "Stage29AdsWatched",
    "Stage30AdsWatched",
    "LevelUpTutorial",
    "BonusTutorial",
    "BonusCoffeeTutorial",
    "StageUnlockTutorial",
    "RevenueBoostEnd",
    "SecondRevenueBoost",
    "ProductionBoostEnd",
    "SecondProductionBoost",
    "RevenueBoostStart",
    "ProductionBoostStart",
};

}  // namespace

std::string ToString(PlayerPrefsNames key) {
    const int32_t value = static_cast<int32_t>(key);
    // Checked before the table is indexed, so a value such as 48 gives "48" instead of reading
    // past the end.
    if (value < 0 || value >= PlayerPrefsNamesCount) return std::to_string(value);
    return std::string(Names[static_cast<size_t>(value)]);
}
