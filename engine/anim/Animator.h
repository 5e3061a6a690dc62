#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class Image;
class Text;

// Plays one state at a time: named states, each a shared clip. Play starts a state from its
// beginning and poses the objects at once; Update advances by the game's deltaTime times speed
// (a disabled animator, or one under a time scale of 0, stands still) and calls the clip's events
// whose time the play head reaches or passes, each once per pass. A clip that does not loop holds
// its last pose, then goes on to the state's `next` state if it has one. Enabling the animator
// plays the default state from the start.
class Animator : public ComponentOf<Animator> {
    // What every animation step reads, first after the component's own fields: an animator that
    // has finished, or poses one small clip, touches one cache line of itself.
    int current_ = -1;
    float time_ = 0;
    bool atStart_ = false;    // nothing advanced since the state began
    bool finished_ = false;
    bool needsPose_ = false;   // played but not yet posed: the next animation step poses it

public:
    float speed = 1;            // below 0 counts as 0

private:
    // The owner's scene, which an object keeps for its life: the step reads its deltaTime without
    // a trip through the owner.
    Scene* ownerScene_ = nullptr;
    const AnimationClip* clip_ = nullptr;   // the current state's clip, kept by states_
    // The scene's destruction count when the targets' pointers were last checked; see CheckTargets.
    uint64_t targetsChecked_ = NotChecked;
    // How a track's value reaches its target, fixed by its property at binding.
    enum class Sink : uint8_t {
        None,          // no keys: the track poses nothing
        Float,         // a plain float of the target: position, scale, image colour
        TextChannel,   // a channel of the text's colour, set through the text
        Fill,          // the image's fill amount, clamped by the image
        Active         // switches the object, running its hooks
    };
    // Per track, where its value goes, found at binding: the float a Float track writes, the text
    // of a text channel, the image of a fill, the object of an active track; null when that is
    // gone. Raw pointers, valid while targetsChecked_ holds.
    struct Binding {
        union {
            float* value = nullptr;
            Text* text;
            Image* image;
            GameObject* object;
        };
        AnimatedProperty property = AnimatedProperty::AnchoredPositionX;
        Sink sink = Sink::None;
    };
    // A clip of a few tracks (a cup's steam has three, a revenue pop six) keeps its bindings inside
    // the animator, beside the fields above: the pose reads them from the lines it already holds
    // instead of waiting on a block of their own. Longer clips use moreBindings_.
    static constexpr size_t InlineBindings = 6;
    Binding* bindings_ = inlineBindings_;
    size_t bindingCount_ = 0;
    // Every binding writes a plain float or nothing (a cup's steam, its appearing): the pose runs
    // no hooks and takes the short loop.
    bool floatsOnly_ = false;
    Binding inlineBindings_[InlineBindings];
    std::vector<Binding> moreBindings_;

public:
    Animator() = default;
    // Copies the states and settings, not what is playing (templates are copied before they run).
    Animator(const Animator& other);

    std::string defaultState;   // empty: the first state added

    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip, std::string next = {});
    // SetTrigger(trigger) plays `state`.
    void AddTrigger(std::string trigger, std::string state);
    bool HasState(std::string_view name) const;

    // An unknown state is logged as a warning and changes nothing.
    void Play(std::string_view state);
    void SetTrigger(std::string_view trigger);

    // The playing state ("" before any), its time in seconds within the current pass, and whether
    // a non-looping state has reached its end.
    const std::string& currentState() const;
    float time() const { return time_; }
    bool finished() const { return finished_; }

    void OnEnable() override;
    // Animation runs after the frame's tasks, so a cup made by a task is posed before it is drawn.
    void LateUpdate() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        std::string next;
    };
    // What the raw pointers of bindings_ are checked against. A component is destroyed only with
    // its object, which keeps it while it lives: the object's handle vouches for the memory of its
    // image and text, and their own destroyed flag says the rest.
    struct TargetRefs {
        Handle<GameObject> object;
        Image* image = nullptr;
        Text* text = nullptr;
    };
    static constexpr uint64_t NotChecked = ~uint64_t{0};
    using States = std::vector<State>;
    int FindState(std::string_view name) const;
    void Start(int state);
    void Bind();
    // Targets can only go away through a destruction in the scene, which moves its count on: while
    // the count is the one seen at the last check, the raw pointers stand, and the pose reads them
    // without a handle check per target. Otherwise each is checked through its handle again.
    void CheckTargets();
    void RecheckTargets();
    // True when an active track ran, whose hooks may have ended this animator.
    bool Pose(float time);
    // Pose when floatsOnly_, inline in the animation step: most animators on the floor are these.
    void PoseFloats(float time);
    // Calls the events in [from, to] (from exclusive unless fromInclusive). False when an event
    // started another state or ended this animator.
    bool Fire(float from, float to, bool fromInclusive);
    const State& CurrentStateData() const { return (*states_)[static_cast<size_t>(current_)]; }

    // Shared by every copy of a template until one of them adds a state: a cup copies no names.
    std::shared_ptr<const States> states_ = std::make_shared<const States>();
    std::vector<std::pair<std::string, std::string>> triggers_;
    unsigned generation_ = 0;   // counts Play calls, so events can tell that one happened
    std::vector<TargetRefs> targetRefs_;   // beside bindings_, one per track
    int boundState_ = -1;   // the state bindings_ were made for
};

}  // namespace engine
