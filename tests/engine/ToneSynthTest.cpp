// The synthesiser of the game's sounds: exact lengths, pitch, silence at both ends, and the same
// samples on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/ToneSynth.h"

namespace {

using engine::SoundRecipe;
using engine::Tone;
using engine::ToneSynth;

constexpr int Rate = 44100;

Tone Plain(float start, float duration, float frequency, float amplitude) {
    Tone t;
    t.start = start;
    t.duration = duration;
    t.frequency = frequency;
    t.amplitude = amplitude;
    return t;
}

int SignChanges(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

TEST(ToneSynthTest, ATonePlaysAtItsPitchForItsLengthAndFadesToSilence) {
    const auto s = ToneSynth::Render({{Plain(0, 1.0f, 440, 0.5f)}}, Rate);
    ASSERT_EQ(s.size(), static_cast<size_t>(Rate));
    // A 440 Hz sine crosses zero 880 times a second; a wrong phase step would show at once.
    EXPECT_NEAR(SignChanges(s, 0, Rate / 2), 440, 2);
    EXPECT_LE(Peak(s), 0.5f);
    EXPECT_GT(Peak(s), 0.45f);
    EXPECT_EQ(s.front(), 0.0f);          // starts from silence: no click
    EXPECT_LT(std::abs(s.back()), 1e-4f);  // and ends there
}

TEST(ToneSynthTest, AGlideMovesItsPitchFromStartToEnd) {
    Tone t = Plain(0, 1.0f, 200, 0.5f);
    t.endFrequency = 800;
    const auto s = ToneSynth::Render({{t}}, Rate);
    // Over the first and the last tenth: about 230 Hz and 770 Hz.
    EXPECT_NEAR(SignChanges(s, 0, Rate / 10), 2 * 23, 3);
    EXPECT_NEAR(SignChanges(s, Rate * 9 / 10, Rate), 2 * 77, 3);
}

TEST(ToneSynthTest, LaterTonesStartLaterAndTheLengthIsTheLastEnd) {
    const auto s = ToneSynth::Render({{Plain(0.5f, 0.25f, 660, 0.3f), Plain(0, 0.1f, 330, 0.3f)}}, Rate);
    ASSERT_EQ(s.size(), static_cast<size_t>(0.75 * Rate));
    const auto gap = std::vector<float>(s.begin() + Rate / 10 + 1, s.begin() + Rate / 2);
    EXPECT_EQ(Peak(gap), 0.0f);
    EXPECT_GT(Peak(std::vector<float>(s.begin() + Rate / 2, s.end())), 0.25f);
}

TEST(ToneSynthTest, TheSameRecipeGivesTheSameSamples) {
    Tone t = Plain(0.01f, 0.3f, 523.25f, 0.4f);
    t.overtone = 0.3f;
    t.endFrequency = 700;
    const SoundRecipe r{{t, Plain(0.1f, 0.2f, 784, 0.2f)}};
    EXPECT_EQ(ToneSynth::Render(r, Rate), ToneSynth::Render(r, Rate));
}

TEST(ToneSynthTest, NonsenseGivesNoSamplesRatherThanGarbage) {
    EXPECT_TRUE(ToneSynth::Render({{Plain(0, 0.2f, 440, 0.5f)}}, 0).empty());
    EXPECT_TRUE(ToneSynth::Render({{Plain(0, -1.0f, 440, 0.5f), Plain(-1, 0.5f, 440, 0.5f)}}, Rate).empty());
    EXPECT_TRUE(ToneSynth::Render({{Plain(0, std::nanf(""), 440, 0.5f)}}, Rate).empty());
}

}  // namespace
