#pragma once
#include <cstdint>
#include <string>

// Every key of the saved progress in the key-value store. A key's text is the name of its value,
// so the order and the spelling are part of the saved format.
enum class PlayerPrefsNames : int32_t {
    Sound = 0,
    Money,
    LastPlay,
    Level,
    TotallyEarned,
    FirstLaunch,
    TapTutorialPassed,
    SwipeTutorialPassed,
    CupTutorialPassed,
    // Stage n's watched advert count is value 7 + n.
    Stage2AdsWatched,
    Stage3AdsWatched,
    Stage4AdsWatched,
    Stage5AdsWatched,
    Stage6AdsWatched,
    Stage7AdsWatched,
    Stage8AdsWatched,
    Stage9AdsWatched,
    Stage10AdsWatched,
    Stage11AdsWatched,
    Stage12AdsWatched,
    Stage13AdsWatched,
    Stage14AdsWatched,
    Stage15AdsWatched,
    Stage16AdsWatched,
    Stage17AdsWatched,
    Stage18AdsWatched,
    Stage19AdsWatched,
    Stage20AdsWatched,
    Stage21AdsWatched,
    Stage22AdsWatched,
    Stage23AdsWatched,
    Stage24AdsWatched,
    Stage25AdsWatched,
    Stage26AdsWatched,
    Stage27AdsWatched,
    Stage28AdsWatched,
    Stage29AdsWatched,
    Stage30AdsWatched,
    LevelUpTutorial,
    BonusTutorial,
    BonusCoffeeTutorial,
    StageUnlockTutorial,
    RevenueBoostEnd,
    SecondRevenueBoost,
    ProductionBoostEnd,
    SecondProductionBoost,
    RevenueBoostStart,
    ProductionBoostStart,
};

inline constexpr int32_t PlayerPrefsNamesCount = 48;

// The key text: the name of the value ("Stage2AdsWatched"); a value outside the enumeration is
// written as its number.
std::string ToString(PlayerPrefsNames key);
