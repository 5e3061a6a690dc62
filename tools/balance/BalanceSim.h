#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One point of a played curve.
struct BalanceSample {
    double minutes = 0;
    double money = 0;
    int32_t level = 1;
    int32_t stages = 1;
};

// What one simulated player did over its horizon. Times are minutes of play; -1 for never.
struct BalanceRun {
    std::string profile;
    double hours = 0;
    std::vector<BalanceSample> samples;
    std::array<double, 30> stageOpenedAt{};
    std::array<double, 10> statusReachedAt{};   // status 0 is the start
    int32_t advertsWatched = 0;
    int32_t levelAtEnd = 1;
    double moneyAtEnd = 0;
    // Every click, tap and swipe the player made, and of them the clicks on upgrade buttons.
    int64_t clicks = 0;
    int64_t upgradeClicks = 0;
};

// Plays the real game scene headless at 60 frames a second of game time with a simulated player,
// the designer's check on the stage table.
//  - Idle: every half second levels up when it can, opens every stage it may and buys the cheapest
//    affordable upgrade; never taps, swipes or watches an advert, and clicks through pop-ups.
//  - Active: the same, and besides taps every open machine, swipes every belt, clicks bonus cups,
//    takes every bonus offer, boost, x3 and stage advert of the simulated advert network, watches
//    each advert to its end and takes a pop-up's advert reward when one is loaded. HUD and pop-up
//    controls are clicked through the event system, so a pop-up takes the clicks as it would.
// With aids, each upgrade click is a Ctrl-click (the button buys as many as the money pays for)
// instead of a plain one.
// Every upgrade saves the factory file durably: give TMPDIR a memory-backed folder for speed.
class BalanceSim {
public:
    enum class Profile { Idle, Active };

    static const char* Name(Profile profile);
    // Plays `hours` of a new player; a sample every `sampleSeconds` of play. With untilAllOpen it
    // stops as soon as every stage is open (hours then says when).
    static BalanceRun Run(Profile profile, double hours, double sampleSeconds = 60, bool untilAllOpen = false,
                          bool aids = false);
    // Levels at which each status begins (status 0 at level 1) and their names, as the scene has them.
    static int32_t StatusLevel(int status);
    static const char* StatusName(int status);
};
