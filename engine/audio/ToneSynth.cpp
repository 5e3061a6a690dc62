/*
 * Mixes a recipe's tones into one mono buffer in two passes: the first finds the latest tone end
 * to size the buffer, the second adds each tone in. Both must accept the same tones. Mixing runs
 * in double and narrows to float on return.
 */
#include "engine/audio/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// The fade reaches this share of the peak at a tone's end, about -60 dB.
constexpr double FadeFloor = 0.001;
// The last stretch of a tone is ramped to zero, so even a cut-off fade ends without a click.
constexpr double ReleaseSeconds = 0.004;

size_t Samples(double seconds, int rate) { return static_cast<size_t>(std::max(0.0, std::ceil(seconds * rate))); }

}  // namespace

std::vector<float> ToneSynth::Render(const SoundRecipe& recipe, int sampleRate) {
    if (sampleRate <= 0) return {};
    double length = 0;
    for (const Tone& t : recipe.tones) {
        if (t.duration > 0 && t.start >= 0) length = std::max(length, double{t.start} + t.duration);
    }
    std::vector<double> mix(Samples(length, sampleRate), 0.0);
    const double twoPi = 2 * std::numbers::pi;
    for (const Tone& t : recipe.tones) {
        // Negated comparisons also reject NaN, matching the test in the sizing pass.
        if (!(t.duration > 0) || !(t.start >= 0)) continue;
        const size_t first = Samples(t.start, sampleRate);
        const size_t count = Samples(t.duration, sampleRate);
        const double f0 = t.frequency;
        const double f1 = t.endFrequency > 0 ? t.endFrequency : t.frequency;
        // At least one sample long, so the division by attack below is never by zero.
        const double attack = std::max(double{t.attack}, 1.0 / sampleRate);
        // Negative rate per second: 0.2 s with a 0.005 s attack gives about -6.9 / 0.195 = -35.
        const double decay = std::log(FadeFloor) / std::max(1e-6, t.duration - attack);
        double phase = 0;
        // Start and count round up separately, so their sum can pass the buffer's end by a sample.
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double s = static_cast<double>(i) / sampleRate;
            const double progress = static_cast<double>(i) / static_cast<double>(count);
            double envelope = s < attack ? s / attack : std::exp(decay * (s - attack));
            const double left = t.duration - s;
            if (left < ReleaseSeconds) envelope *= std::max(0.0, left / ReleaseSeconds);
            const double wave = std::sin(phase) + t.overtone * std::sin(2 * phase);
            mix[first + i] += t.amplitude * envelope * wave / (1.0 + t.overtone);
            // Accumulating phase keeps the wave continuous while the frequency glides; computing
            // it from time would bend the pitch.
            phase = std::fmod(phase + twoPi * (f0 + (f1 - f0) * progress) / sampleRate, twoPi);
        }
    }
    return std::vector<float>(mix.begin(), mix.end());
}

}  // namespace engine
