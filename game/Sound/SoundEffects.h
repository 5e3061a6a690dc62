#pragma once
#include <cstdint>

#include "game/Model/ResourceTypes.h"
#include "game/Sound/GameSound.h"
#include "engine/core/Component.h"

// Turns what happens in the game into sound effects on the host's sound service. It hears the
// level-up and unlock events on the bus and the paid cups and upgrades of the stages; the places
// that give rewards, start bonuses and show adverts call Emit.
//
// An effect plays only while the settings panel's sound switch (SoundOn) is on; the game's own
// Sound flag pauses the host's sound as a whole, and so do focus loss and minimising, so an
// effect is heard only while all of them allow it. Paying cups are rate-limited: thirty stages
// pay many cups a second, and one soft tick per CupPaidGap is plenty.
class SoundEffects : public engine::ComponentOf<SoundEffects> {
public:
    // Seconds of real frame time between two cup sounds; the cups in between are silent.
    static constexpr double CupPaidGap = 0.25;

    // Plays through the current scene's SoundEffects; does nothing in a scene without one.
    static void Emit(GameSound sound);
    static float Volume(GameSound sound);

    void Play(GameSound sound);

    void Awake() override;
    void OnDestroy() override;

private:
    void OnLevelUp() { Play(GameSound::LevelUp); }
    void OnStageUnlocked() { Play(GameSound::StageUnlock); }
    void OnCupPaid(int64_t) { Play(GameSound::CupPaid); }
    void OnUpgraded() { Play(GameSound::Upgrade); }

    bool subscribed_ = false;
    bool cupPaidOnce_ = false;
    double lastCupPaid_ = 0;
};
