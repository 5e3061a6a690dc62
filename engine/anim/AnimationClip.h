#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/services/Log.h"

namespace engine {

// What a track animates, on the object at the track's path below the animator's object.
enum class AnimatedProperty {
    AnchoredPositionX, AnchoredPositionY,
    LocalScaleX, LocalScaleY, LocalScaleZ,
    ImageColorR, ImageColorG, ImageColorB, ImageColorA,
    TextColorR, TextColorG, TextColorB, TextColorA,
    ImageFillAmount,
    Active   // stepped, not blended: on from a key of 0.5 or more
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

// One property of one object over time, straight lines between keys; before the first key the
// first value holds, after the last the last.
struct AnimationTrack {
    std::string path;   // relative to the animator's object, "" for the object itself
    AnimatedProperty property = AnimatedProperty::AnchoredPositionX;
    std::vector<Keyframe> keys;   // in time order
    // Every key holds the same value (set by AnimationClip::Track): the pose takes constantValue
    // without evaluating. Two of a glass tint's four channels never change, for instance.
    bool constant = false;
    float constantValue = 0;
    float Evaluate(float time) const;
    // What the pose writes: the held value of a constant track, else Evaluate's.
    float Value(float time) const { return constant ? constantValue : Evaluate(time); }
    // Value for a track known to have keys and to blend (not Active): the pose of plain floats.
    float BlendedValue(float time) const { return constant ? constantValue : Blend(time); }

private:
    float Blend(float time) const;
};

// Inline: the pose of every animator calls it per track and frame.
inline float AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (property == AnimatedProperty::Active) {
        float value = keys.front().value;
        for (const Keyframe& k : keys) {
            if (k.time > time) break;
            value = k.value;
        }
        return value;
    }
    return Blend(time);
}

inline float AnimationTrack::Blend(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Tracks hold a handful of keys: a forward scan beats a binary search.
    const Keyframe* next = keys.data() + 1;
    const Keyframe* last = keys.data() + keys.size() - 1;
    while (next != last && !(time < next->time)) ++next;
    const Keyframe* prev = next - 1;
    const float span = next->time - prev->time;
    if (span <= 0) return next->value;
    const float f = (time - prev->time) / span;
    return prev->value + (next->value - prev->value) * f;
}

// A call at a moment of the clip, given the animator's object.
struct AnimationEvent {
    float time = 0;
    std::string name;   // for log lines
    std::function<void(GameObject&)> function;
};

// A clip of an animator state: a duration, whether it loops, property tracks and events. Clips are
// built once and shared (std::shared_ptr<const AnimationClip>) by every copy of a template.
class AnimationClip {
public:
    float duration = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;   // in time order

    // Builders; keys given as (time, value). Each keeps keys and events in time order.
    AnimationClip& Track(std::string path, AnimatedProperty property, std::vector<Keyframe> keys);
    AnimationClip& AnchoredPosition(const std::string& path, const std::vector<std::pair<float, Vector2>>& keys);
    AnimationClip& Scale(const std::string& path, const std::vector<std::pair<float, Vector3>>& keys);
    AnimationClip& ImageColor(const std::string& path, const std::vector<std::pair<float, Color>>& keys);
    AnimationClip& TextColor(const std::string& path, const std::vector<std::pair<float, Color>>& keys);
    AnimationClip& Fill(const std::string& path, std::vector<Keyframe> keys);
    AnimationClip& Active(const std::string& path, const std::vector<std::pair<float, bool>>& keys);
    AnimationClip& Event(float time, std::string name, std::function<void(GameObject&)> function);

    // An event function that calls a component's operation on the animator's object, as in
    // Event(0.5f, "CupAppeared", AnimationClip::Call(&CoffeeMotion::CupAppeared)). Missing component:
    // a warning, nothing else.
    template <class T>
    static std::function<void(GameObject&)> Call(void (T::*operation)()) {
        return [operation](GameObject& object) {
            if (T* target = object.GetComponent<T>()) {
                (target->*operation)();
            } else {
                Log::Warning("Animation event on " + object.Path() + ": no component to call");
            }
        };
    }
};

}  // namespace engine
