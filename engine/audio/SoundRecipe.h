#pragma once
#include <vector>

namespace engine {

// One soft note of a synthesised effect: a sine with an optional octave overtone, gliding from
// `frequency` to `endFrequency`, with a short attack and an exponential fade that reaches silence
// at its end (so it never clicks).
struct Tone {
    float start = 0;          // seconds from the effect's start
    float duration = 0.2f;    // seconds
    float frequency = 440;    // Hz at the start
    float endFrequency = 0;   // Hz at the end; 0 keeps `frequency`
    float amplitude = 0.3f;   // peak, 0..1
    float attack = 0.005f;    // seconds to the peak
    float overtone = 0;       // share of the octave above, 0..1
};

// A named effect's notes; they may overlap.
struct SoundRecipe {
    std::vector<Tone> tones;
};

}  // namespace engine
