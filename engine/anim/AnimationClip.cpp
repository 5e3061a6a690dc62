/*
 * Turns keys given as (time, value) pairs into the single-float tracks that an animator plays. The
 * builders for positions, scales, colours and switches split or convert their keys and hand each
 * channel to Track, which sorts, marks constant tracks and appends. Nothing is merged: a second
 * track for the same path and property is added after the first, and as the pose writes in list
 * order, the later one wins.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Whether every key holds the same value, such that a blend between any two of them gives that
// value bit for bit: so not NaN, and not -0 (a blend of -0 and -0 gives +0).
bool HoldsOneValue(const std::vector<Keyframe>& keys) {
    if (keys.empty()) return false;
    const float v = keys.front().value;
    if (std::isnan(v) || (v == 0 && std::signbit(v))) return false;
    return std::all_of(keys.begin(), keys.end(), [&](const Keyframe& k) {
        // Compares bits because == would let -0 pass as equal to +0.
        return std::bit_cast<uint32_t>(k.value) == std::bit_cast<uint32_t>(v);
    });
}

}  // namespace

AnimationClip& AnimationClip::Track(std::string path, AnimatedProperty property, std::vector<Keyframe> keys) {
    // Stable, so keys at the same time keep the order given and can form a jump: with (1, 0) then
    // (1, 5), time 1 already gives 5 when a later key follows.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    AnimationTrack track{std::move(path), property, std::move(keys)};
    track.constant = HoldsOneValue(track.keys);
    if (track.constant) track.constantValue = track.keys.front().value;
    tracks.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::AnchoredPosition(const std::string& path, const std::vector<std::pair<float, Vector2>>& keys) {
    std::vector<Keyframe> x, y;
    for (const auto& [t, v] : keys) {
        x.push_back({t, v.x});
        y.push_back({t, v.y});
    }
    // Separate tracks let an axis that never moves be marked constant; being neighbours with one
    // path, they share a single object lookup when the animator binds.
    Track(path, AnimatedProperty::AnchoredPositionX, std::move(x));
    return Track(path, AnimatedProperty::AnchoredPositionY, std::move(y));
}

AnimationClip& AnimationClip::Scale(const std::string& path, const std::vector<std::pair<float, Vector3>>& keys) {
    std::vector<Keyframe> x, y, z;
    for (const auto& [t, v] : keys) {
        x.push_back({t, v.x});
        y.push_back({t, v.y});
        z.push_back({t, v.z});
    }
    Track(path, AnimatedProperty::LocalScaleX, std::move(x));
    Track(path, AnimatedProperty::LocalScaleY, std::move(y));
    return Track(path, AnimatedProperty::LocalScaleZ, std::move(z));
}

namespace {

void ColorTracks(AnimationClip& clip, const std::string& path, const std::vector<std::pair<float, Color>>& keys,
                 AnimatedProperty first) {
    std::vector<Keyframe> channels[4];
    for (const auto& [t, c] : keys) {
        channels[0].push_back({t, c.r});
        channels[1].push_back({t, c.g});
        channels[2].push_back({t, c.b});
        channels[3].push_back({t, c.a});
    }
    for (int i = 0; i < 4; ++i) {
        // Relies on the enum listing R, G, B and A in a row: from TextColorR, i = 3 gives
        // TextColorA. Reordering it would send channels to the wrong property.
        clip.Track(path, static_cast<AnimatedProperty>(static_cast<int>(first) + i), std::move(channels[i]));
    }
}

}  // namespace

AnimationClip& AnimationClip::ImageColor(const std::string& path, const std::vector<std::pair<float, Color>>& keys) {
    ColorTracks(*this, path, keys, AnimatedProperty::ImageColorR);
    return *this;
}

AnimationClip& AnimationClip::TextColor(const std::string& path, const std::vector<std::pair<float, Color>>& keys) {
    ColorTracks(*this, path, keys, AnimatedProperty::TextColorR);
    return *this;
}

AnimationClip& AnimationClip::Fill(const std::string& path, std::vector<Keyframe> keys) {
    return Track(path, AnimatedProperty::ImageFillAmount, std::move(keys));
}

AnimationClip& AnimationClip::Active(const std::string& path, const std::vector<std::pair<float, bool>>& keys) {
    std::vector<Keyframe> k;
    // 1 and 0 fall on either side of the 0.5 at which the pose switches an object on.
    for (const auto& [t, on] : keys) k.push_back({t, on ? 1.0f : 0.0f});
    return Track(path, AnimatedProperty::Active, std::move(k));
}

AnimationClip& AnimationClip::Event(float time, std::string name, std::function<void(GameObject&)> function) {
    AnimationEvent e{time, std::move(name), std::move(function)};
    // Finds the place after events of equal time, so those fire in the order added. The animator
    // stops at the first event past its step, so the list must stay sorted.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& ev) { return t < ev.time; });
    events.insert(at, std::move(e));
    return *this;
}

}  // namespace engine
