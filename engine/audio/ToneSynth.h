#pragma once
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

// Renders a recipe into mono 32-bit float samples: the same recipe and rate give the same
// samples on every run. Tones are summed as they are, not clamped: a recipe keeps its own sum
// below 1.
class ToneSynth {
public:
    static std::vector<float> Render(const SoundRecipe& recipe, int sampleRate);
};

}  // namespace engine
