/*
 * Turns each game sound into a list of tones that the engine can play. Recipe picks the list by
 * event, while Note and Glide fill in the single tones, with times in seconds counted from the
 * start of the sound. Tones whose times overlap sound together.
 */
#include "scene/SoundPalette.h"

namespace scene {

namespace {

// Pitches of the palette, Hz.
constexpr float G4 = 392.00f;
constexpr float C5 = 523.25f;
constexpr float D5 = 587.33f;
constexpr float E5 = 659.26f;
constexpr float G5 = 783.99f;
constexpr float A5 = 880.00f;
constexpr float C6 = 1046.50f;
constexpr float E6 = 1318.51f;

// The short attack keeps a note from starting with a click.
engine::Tone Note(float start, float duration, float frequency, float amplitude, float overtone = 0.15f) {
    engine::Tone t;
    t.start = start;
    t.duration = duration;
    t.frequency = frequency;
    t.amplitude = amplitude;
    t.overtone = overtone;
    t.attack = 0.006f;
    return t;
}

// A note whose pitch moves from one frequency to the other, with a slower attack. Opening and
// closing an advert use the same two pitches in opposite directions.
engine::Tone Glide(float start, float duration, float from, float to, float amplitude) {
    engine::Tone t = Note(start, duration, from, amplitude, 0.1f);
    t.endFrequency = to;
    t.attack = 0.02f;
    return t;
}

}  // namespace

engine::SoundRecipe SoundPalette::Recipe(GameSound sound) {
    switch (sound) {
        // A soft, short drop of a coin into the till.
        case GameSound::CupPaid: return {{Note(0, 0.09f, G5, 0.45f, 0.3f)}};
        case GameSound::Upgrade: return {{Note(0, 0.14f, C5, 0.4f), Note(0.07f, 0.2f, G5, 0.4f)}};
        case GameSound::LevelUp:
            // Notes start 0.09 s apart and the first three last 0.16 s, so at most two overlap.
            // The sound ends at 0.27 + 0.45 = 0.72 s.
            return {{Note(0, 0.16f, C5, 0.3f), Note(0.09f, 0.16f, E5, 0.3f), Note(0.18f, 0.16f, G5, 0.3f),
                     Note(0.27f, 0.45f, C6, 0.35f)}};
        case GameSound::StageUnlock:
            return {{Note(0, 0.7f, G4, 0.25f, 0.05f), Note(0.06f, 0.6f, C5, 0.22f), Note(0.12f, 0.55f, E5, 0.22f),
                     Note(0.18f, 0.5f, G5, 0.22f)}};
        case GameSound::RewardPaid: return {{Note(0, 0.08f, A5, 0.35f, 0.3f), Note(0.06f, 0.3f, E6, 0.3f, 0.2f)}};
        case GameSound::BonusStarted:
            return {{Glide(0, 0.3f, G4, G5, 0.3f), Note(0.22f, 0.3f, C6, 0.25f), Note(0.3f, 0.3f, E6, 0.15f)}};
        case GameSound::AdvertOpened: return {{Glide(0, 0.22f, G4, D5, 0.3f)}};
        case GameSound::AdvertClosed: return {{Glide(0, 0.22f, D5, G4, 0.3f)}};
    }
    // Reached only by a value without a case, which gets a recipe with no notes.
    return {};
}

}  // namespace scene
