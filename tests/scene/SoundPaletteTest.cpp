// The game's own sounds as the device gets them: each one audible, none clipping, none the same
// as another, and the same samples on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/Sound/GameSound.h"
#include "engine/audio/ToneSynth.h"
#include "scene/SoundPalette.h"

namespace {

// Renders each sound's recipe to samples and measures them without any audio device. At 44100
// samples a second, a sample count is also a length in time. One test judges length, loudness and
// peak sound by sound; the other compares the sounds with each other.
constexpr int Rate = 44100;

std::vector<float> Render(GameSound sound) { return engine::ToneSynth::Render(scene::SoundPalette::Recipe(sound), Rate); }

TEST(SoundPaletteTest, EverySoundIsShortAudibleAndNeverClips) {
    for (GameSound sound : AllGameSounds) {
        SCOPED_TRACE(std::string(SoundName(sound)));
        const std::vector<float> s = Render(sound);
        ASSERT_FALSE(s.empty());
        EXPECT_LE(s.size(), static_cast<size_t>(Rate)) << "an effect, not a tune: under a second";
        double sum = 0;
        float peak = 0;
        for (float v : s) {
            // Squares are summed in double, since adding thousands of small floats would lose
            // precision. The root of their mean is the loudness: a steady 0.5 gives 0.5.
            sum += double{v} * v;
            peak = std::max(peak, std::abs(v));
        }
        const double rms = std::sqrt(sum / static_cast<double>(s.size()));
        EXPECT_GT(rms, 0.03) << "heard";
        EXPECT_LT(peak, 0.95f) << "headroom: full volume never clips";
        // Starting or ending far from zero would be a jump from silence, heard as a click.
        EXPECT_LT(std::abs(s.front()), 1e-3f);
        EXPECT_LT(std::abs(s.back()), 1e-3f) << "no click at its end";
    }
}

TEST(SoundPaletteTest, TheSoundsAreDistinctAndTheSameOnEveryRun) {
    std::vector<std::vector<float>> rendered;
    for (GameSound sound : AllGameSounds) {
        const std::vector<float> s = Render(sound);
        EXPECT_EQ(s, Render(sound)) << SoundName(sound);
        // Comparing with the earlier sounds alone covers each pair once. Index i names the right
        // sound because one entry is added per sound, in order.
        for (size_t i = 0; i < rendered.size(); ++i) {
            EXPECT_NE(s, rendered[i]) << SoundName(sound) << " sounds like " << SoundName(AllGameSounds[i]);
        }
        rendered.push_back(s);
    }
}

}  // namespace
