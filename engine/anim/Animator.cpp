#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

Animator::Animator(const Animator& other)
    : ComponentOf<Animator>(other),
      speed(other.speed),
      defaultState(other.defaultState),
      states_(other.states_),
      triggers_(other.triggers_) {}

void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, std::string next) {
    if (!clip) return;
    // Copy on write: the other animators sharing the table keep theirs.
    auto states = std::make_shared<States>(*states_);
    if (int i = FindState(name); i >= 0) {
        (*states)[static_cast<size_t>(i)] = {std::move(name), std::move(clip), std::move(next)};
    } else {
        states->push_back({std::move(name), std::move(clip), std::move(next)});
    }
    states_ = std::move(states);
    if (current_ >= 0) clip_ = CurrentStateData().clip.get();
}

void Animator::AddTrigger(std::string trigger, std::string state) {
    for (auto& t : triggers_) {
        if (t.first == trigger) {
            t.second = std::move(state);
            return;
        }
    }
    triggers_.emplace_back(std::move(trigger), std::move(state));
}

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_->size(); ++i) {
        if ((*states_)[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool Animator::HasState(std::string_view name) const { return FindState(name) >= 0; }

const std::string& Animator::currentState() const {
    static const std::string none;
    return current_ >= 0 ? CurrentStateData().name : none;
}

void Animator::Play(std::string_view state) {
    int i = FindState(state);
    if (i < 0) {
        Log::Warning("Animator on " + gameObject().Path() + ": no state \"" + std::string(state) + "\"");
        return;
    }
    Start(i);
}

void Animator::SetTrigger(std::string_view trigger) {
    for (const auto& t : triggers_) {
        if (t.first == trigger) return Play(t.second);
    }
    Log::Warning("Animator on " + gameObject().Path() + ": no trigger \"" + std::string(trigger) + "\"");
}

void Animator::OnEnable() {
    ownerScene_ = scene();
    if (states_->empty()) return;
    int i = defaultState.empty() ? 0 : FindState(defaultState);
    if (i < 0) {
        Log::Warning("Animator on " + gameObject().Path() + ": no default state \"" + defaultState + "\"");
        return;
    }
    Start(i);
}

void Animator::Start(int state) {
    ++generation_;
    current_ = state;
    clip_ = CurrentStateData().clip.get();
    time_ = 0;
    atStart_ = true;
    finished_ = false;
    Bind();
    // Posed at the frame's animation step, as the phone engine does: an animator switched off
    // before then (a cup placed already full) leaves its objects as they are.
    needsPose_ = true;
}

inline void Animator::CheckTargets() {
    if (!ownerScene_ || ownerScene_->destructions() != targetsChecked_) RecheckTargets();
}

namespace {

// The float a track of a plain property writes on its target, or null when that is gone.
float* FloatOf(AnimatedProperty property, GameObject* object, Image* image) {
    if (!object) return nullptr;
    RectTransform& rt = object->transform();
    switch (property) {
        case AnimatedProperty::AnchoredPositionX: return &rt.anchoredPosition.x;
        case AnimatedProperty::AnchoredPositionY: return &rt.anchoredPosition.y;
        case AnimatedProperty::LocalScaleX: return &rt.localScale.x;
        case AnimatedProperty::LocalScaleY: return &rt.localScale.y;
        case AnimatedProperty::LocalScaleZ: return &rt.localScale.z;
        case AnimatedProperty::ImageColorR: return image ? &image->color.r : nullptr;
        case AnimatedProperty::ImageColorG: return image ? &image->color.g : nullptr;
        case AnimatedProperty::ImageColorB: return image ? &image->color.b : nullptr;
        case AnimatedProperty::ImageColorA: return image ? &image->color.a : nullptr;
        default: return nullptr;
    }
}

}  // namespace

void Animator::RecheckTargets() {
    for (size_t i = 0; i < bindingCount_; ++i) {
        Binding& b = bindings_[i];
        const TargetRefs& refs = targetRefs_[i];
        GameObject* object = refs.object.Get();
        Image* image = object && refs.image && !refs.image->IsDestroyed() ? refs.image : nullptr;
        switch (b.sink) {
            case Sink::None: b.value = nullptr; break;
            case Sink::Float: b.value = FloatOf(b.property, object, image); break;
            case Sink::TextChannel:
                b.text = object && refs.text && !refs.text->IsDestroyed() ? refs.text : nullptr;
                break;
            case Sink::Fill: b.image = image; break;
            case Sink::Active: b.object = object; break;
        }
    }
    targetsChecked_ = ownerScene_ ? ownerScene_->destructions() : NotChecked;
}

void Animator::Bind() {
    // Playing the same state again (a revenue pop per cup) keeps the objects it found last time.
    if (boundState_ == current_) {
        bool valid = true;
        for (const TargetRefs& refs : targetRefs_) valid = valid && refs.object.Get();
        if (valid) {
            CheckTargets();
            return;
        }
    }
    boundState_ = current_;
    targetRefs_.clear();
    const AnimationClip& clip = *clip_;
    targetRefs_.reserve(clip.tracks.size());
    if (clip.tracks.size() > InlineBindings) {
        moreBindings_.resize(clip.tracks.size());
        bindings_ = moreBindings_.data();
    } else {
        bindings_ = inlineBindings_;
    }
    bindingCount_ = 0;
    floatsOnly_ = true;
    const std::string* lastPath = nullptr;
    for (const AnimationTrack& track : clip.tracks) {
        // A clip lists an object's tracks side by side (a position's x and y, a colour's channels):
        // one that names the same path as the track before it shares that one's lookup.
        if (lastPath && *lastPath == track.path) {
            targetRefs_.push_back(targetRefs_.back());
        } else {
            TargetRefs refs;
            GameObject* target = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
            refs.object = target;
            if (target) {
                refs.image = target->GetComponent<Image>();
                refs.text = target->GetComponent<Text>();
            }
            targetRefs_.push_back(std::move(refs));
        }
        lastPath = &track.path;
        Binding& b = bindings_[bindingCount_++];
        b = Binding{};
        b.property = track.property;
        switch (track.property) {
            case AnimatedProperty::TextColorR:
            case AnimatedProperty::TextColorG:
            case AnimatedProperty::TextColorB:
            case AnimatedProperty::TextColorA: b.sink = Sink::TextChannel; break;
            case AnimatedProperty::ImageFillAmount: b.sink = Sink::Fill; break;
            case AnimatedProperty::Active: b.sink = Sink::Active; break;
            default: b.sink = Sink::Float; break;
        }
        if (track.keys.empty()) b.sink = Sink::None;
        floatsOnly_ = floatsOnly_ && (b.sink == Sink::Float || b.sink == Sink::None);
    }
    RecheckTargets();   // the handles say which targets are gone already (a Play inside OnDestroy)
}

inline void Animator::PoseFloats(float time) {
    CheckTargets();
    const AnimationTrack* tracks = clip_->tracks.data();
    const size_t n = std::min(clip_->tracks.size(), bindingCount_);
    // A None binding's pointer is null (its track has no keys): the one test covers it, and a Float
    // binding's track is never an active one.
    const Binding* b = bindings_;
    for (size_t i = 0; i < n; ++i) {
        if (float* value = b[i].value) *value = tracks[i].BlendedValue(time);
    }
}

bool Animator::Pose(float time) {
    if (floatsOnly_) {
        PoseFloats(time);
        return false;
    }
    const AnimationTrack* tracks = clip_->tracks.data();
    const size_t n = std::min(clip_->tracks.size(), bindingCount_);
    // Only an active track runs hooks that can destroy a target: the pointers are checked once
    // here and again after each of those.
    CheckTargets();
    bool ranHooks = false;
    for (size_t i = 0; i < n && i < bindingCount_; ++i) {
        const Binding& b = bindings_[i];
        if (b.sink == Sink::Float) {
            if (float* value = b.value) *value = tracks[i].BlendedValue(time);
            continue;
        }
        switch (b.sink) {
            case Sink::None:
            case Sink::Float: break;
            case Sink::TextChannel:
                if (Text* text = b.text) {
                    Color c = text->color();
                    const float v = tracks[i].Value(time);
                    switch (b.property) {
                        case AnimatedProperty::TextColorR: c.r = v; break;
                        case AnimatedProperty::TextColorG: c.g = v; break;
                        case AnimatedProperty::TextColorB: c.b = v; break;
                        default: c.a = v; break;
                    }
                    text->SetColor(c);
                }
                break;
            case Sink::Fill:
                if (Image* image = b.image) image->SetFillAmount(tracks[i].Value(time));
                break;
            case Sink::Active:
                if (GameObject* target = b.object) {
                    // Switching objects on and off runs their hooks, which may end this animator or
                    // destroy other targets.
                    target->SetActive(tracks[i].Value(time) >= 0.5f);
                    ranHooks = true;
                    if (IsDestroyed() || !isActiveAndEnabled()) return true;
                    CheckTargets();
                }
                break;
        }
    }
    return ranHooks;
}

bool Animator::Fire(float from, float to, bool fromInclusive) {
    const unsigned generation = generation_;
    // The clip stays alive through the calls even if a call replaces this animator's states.
    std::shared_ptr<const AnimationClip> clip = CurrentStateData().clip;
    auto keep = gameObject().SharedFromThisBase();
    for (const AnimationEvent& e : clip->events) {
        if (e.time > to) break;
        if (e.time < from || (!fromInclusive && e.time == from)) continue;
        if (!e.function) continue;
        try {
            e.function(gameObject());
        } catch (const std::exception& ex) {
            Log::Error("Animation event " + e.name + ": " + ex.what());
        }
        if (generation != generation_ || IsDestroyed() || !isActiveAndEnabled()) return false;
    }
    return true;
}

namespace {
// Most steps reach no event: they skip Fire and its bookkeeping.
bool ReachesEvent(const AnimationClip& clip, float from, float to) {
    const auto& events = clip.events;
    return !events.empty() && events.front().time <= to && events.back().time >= from;
}
}  // namespace

void Animator::LateUpdate() {
    if (current_ < 0 || finished_) return;
    Scene* s = ownerScene_;
    const float dt = (s ? s->time().deltaTime : 0) * std::max(speed, 0.0f);
    if (!(dt > 0)) {
        if (needsPose_) {
            needsPose_ = false;
            Pose(time_);
        }
        return;
    }
    needsPose_ = false;
    const AnimationClip& clip = *clip_;
    const float duration = std::max(clip.duration, 0.0f);
    float from = time_;
    float to = time_ + dt;
    bool inclusive = atStart_;
    atStart_ = false;

    if (clip.loop && duration > 0) {
        // Whole passes at a high speed each call their events; bounded so a huge step cannot hang.
        int passes = 0;
        while (to > duration && passes < 64) {
            to -= duration;
            ++passes;
        }
        if (to > duration) to = std::fmod(to, duration);
        time_ = to;
        // Only the hooks of an active track can end this animator in the middle of its step.
        if (floatsOnly_) {
            PoseFloats(time_);
        } else if (Pose(time_) && (IsDestroyed() || !isActiveAndEnabled())) {
            return;
        }
        for (int p = 0; p < passes; ++p) {
            if (ReachesEvent(*clip_, from, duration) && !Fire(from, duration, inclusive)) return;
            from = 0;
            inclusive = true;
        }
        if (ReachesEvent(*clip_, from, to)) Fire(from, to, inclusive);
        return;
    }

    if (to >= duration) {
        to = duration;
        finished_ = true;
    }
    time_ = to;
    if (floatsOnly_) {
        PoseFloats(time_);
    } else if (Pose(time_) && (IsDestroyed() || !isActiveAndEnabled())) {
        return;
    }
    if (ReachesEvent(*clip_, from, to) && !Fire(from, to, inclusive)) return;
    if (finished_) {
        const std::string next = CurrentStateData().next;
        if (!next.empty()) Play(next);
    }
}

}  // namespace engine
