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

void Animator::RecheckTargets() {
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        const TargetRefs& refs = targetRefs_[i];
        b.object = refs.object.Get();
        b.image = b.object && refs.image && !refs.image->IsDestroyed() ? refs.image : nullptr;
        b.text = b.object && refs.text && !refs.text->IsDestroyed() ? refs.text : nullptr;
    }
    targetsChecked_ = ownerScene_ ? ownerScene_->destructions() : NotChecked;
}

void Animator::Bind() {
    // Playing the same state again (a revenue pop per cup) keeps the objects it found last time.
    if (boundState_ == current_) {
        CheckTargets();
        bool valid = true;
        for (const Binding& b : bindings_) valid = valid && b.object;
        if (valid) return;
    }
    boundState_ = current_;
    bindings_.clear();
    targetRefs_.clear();
    const AnimationClip& clip = *clip_;
    bindings_.reserve(clip.tracks.size());
    targetRefs_.reserve(clip.tracks.size());
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        TargetRefs refs;
        GameObject* target = track.path.empty() ? &gameObject() : gameObject().Find(track.path);
        refs.object = target;
        if (target) {
            refs.image = target->GetComponent<Image>();
            refs.text = target->GetComponent<Text>();
        }
        targetRefs_.push_back(std::move(refs));
        bindings_.emplace_back();
    }
    for (size_t i = clip.tracks.size(); i-- > 0;) {
        const bool sameAsNext = i + 1 < clip.tracks.size() && clip.tracks[i + 1].path == clip.tracks[i].path;
        bindings_[i].runEnd = sameAsNext ? bindings_[i + 1].runEnd : static_cast<uint32_t>(i + 1);
    }
    RecheckTargets();   // the handles say which targets are gone already (a Play inside OnDestroy)
}

void Animator::Pose(float time) {
    const std::vector<AnimationTrack>& tracks = clip_->tracks;
    const size_t n = std::min(tracks.size(), bindings_.size());
    // Tracks of one path (x and y of a position, a colour and a move) share their target's lookup.
    // Nothing but an active track can destroy a target in between, and it ends the run.
    size_t i = 0;
    while (i < n) {
        CheckTargets();
        const Binding& head = bindings_[i];
        const size_t end = std::min<size_t>(head.runEnd, n);
        GameObject* target = head.object;
        if (!target) {
            i = end;
            continue;
        }
        Image* targetImage = head.image;
        Text* targetText = head.text;
        RectTransform& rt = target->transform();
        for (; i < end; ++i) {
            const AnimationTrack& track = tracks[i];
            if (track.keys.empty()) continue;
            const float v = track.constant ? track.constantValue : track.Evaluate(time);
            auto imageChannel = [&](float Color::*channel) {
                if (Image* image = targetImage) image->color.*channel = v;
            };
            auto textChannel = [&](float Color::*channel) {
                if (Text* text = targetText) {
                    Color c = text->color();
                    c.*channel = v;
                    text->SetColor(c);
                }
            };
            switch (track.property) {
                case AnimatedProperty::AnchoredPositionX: rt.anchoredPosition.x = v; break;
                case AnimatedProperty::AnchoredPositionY: rt.anchoredPosition.y = v; break;
                case AnimatedProperty::LocalScaleX: rt.localScale.x = v; break;
                case AnimatedProperty::LocalScaleY: rt.localScale.y = v; break;
                case AnimatedProperty::LocalScaleZ: rt.localScale.z = v; break;
                case AnimatedProperty::ImageColorR: imageChannel(&Color::r); break;
                case AnimatedProperty::ImageColorG: imageChannel(&Color::g); break;
                case AnimatedProperty::ImageColorB: imageChannel(&Color::b); break;
                case AnimatedProperty::ImageColorA: imageChannel(&Color::a); break;
                case AnimatedProperty::TextColorR: textChannel(&Color::r); break;
                case AnimatedProperty::TextColorG: textChannel(&Color::g); break;
                case AnimatedProperty::TextColorB: textChannel(&Color::b); break;
                case AnimatedProperty::TextColorA: textChannel(&Color::a); break;
                case AnimatedProperty::ImageFillAmount:
                    if (Image* image = targetImage) image->SetFillAmount(v);
                    break;
                case AnimatedProperty::Active:
                    // Switching objects on and off runs their hooks, which may end this animator or
                    // destroy other targets: the next track looks its target up again.
                    target->SetActive(v >= 0.5f);
                    if (IsDestroyed() || !isActiveAndEnabled()) return;
                    break;
            }
            if (track.property == AnimatedProperty::Active) {
                ++i;
                break;
            }
        }
    }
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
        Pose(time_);
        if (IsDestroyed() || !isActiveAndEnabled()) return;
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
    Pose(time_);
    if (IsDestroyed() || !isActiveAndEnabled()) return;
    if (ReachesEvent(*clip_, from, to) && !Fire(from, to, inclusive)) return;
    if (finished_) {
        const std::string next = CurrentStateData().next;
        if (!next.empty()) Play(next);
    }
}

}  // namespace engine
