#pragma once
#include "game/Sound/GameSound.h"
#include "engine/audio/SoundRecipe.h"

namespace scene {

// The notes of every game sound: one gentle palette, soft sines in C major's pentatonic scale,
// short and quiet for what happens often, a little longer and brighter for milestones.
class SoundPalette {
public:
    static engine::SoundRecipe Recipe(GameSound sound);
};

}  // namespace scene
