/*
 * Maps each sound to its text key with a switch that has no default, so a compiler can warn when a
 * new enumerator lacks a case.
 */
#include "game/Sound/GameSound.h"

std::string_view SoundName(GameSound sound) {
    switch (sound) {
        case GameSound::CupPaid: return "cup_paid";
        case GameSound::Upgrade: return "upgrade";
        case GameSound::LevelUp: return "level_up";
        case GameSound::StageUnlock: return "stage_unlock";
        case GameSound::RewardPaid: return "reward_paid";
        case GameSound::BonusStarted: return "bonus_started";
        case GameSound::AdvertOpened: return "advert_opened";
        case GameSound::AdvertClosed: return "advert_closed";
    }
    return "";
}
