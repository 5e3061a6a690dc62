#pragma once
#include <array>
#include <string_view>

// The game's sound effects. Their names are the keys of the synthesised palette.
enum class GameSound {
    CupPaid,
    Upgrade,
    LevelUp,
    StageUnlock,
    RewardPaid,
    BonusStarted,
    AdvertOpened,
    AdvertClosed,
};

inline constexpr std::array<GameSound, 8> AllGameSounds{
    GameSound::CupPaid,    GameSound::Upgrade,      GameSound::LevelUp,      GameSound::StageUnlock,
    GameSound::RewardPaid, GameSound::BonusStarted, GameSound::AdvertOpened, GameSound::AdvertClosed,
};

// "cup_paid", "upgrade", ...
std::string_view SoundName(GameSound sound);
