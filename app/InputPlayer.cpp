/*
 * Moves a cursor, next_, through commands sorted by frame and turns each due one into a call on
 * the event system, the driver or the manual clock. Frame numbers passed to Play should rise,
 * since the cursor never goes back.
 */
#include "app/InputPlayer.h"

#include <algorithm>
#include <utility>

#include "app/FrameDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"

namespace app {

namespace {

// An object counts as its own ancestor; a null o gives false.
bool IsAncestorOf(const engine::GameObject& a, const engine::GameObject* o) {
    for (; o; o = o->parent()) {
        if (o == &a) return true;
    }
    return false;
}

}  // namespace

InputPlayer::InputPlayer(InputScript script, std::string fileName, FrameDriver& driver, engine::Scene& scene,
                         engine::ManualClock* clock)
    : script_(std::move(script)), fileName_(std::move(fileName)), driver_(driver), scene_(scene), clock_(clock) {}

bool InputPlayer::MovesClock(const InputScript& script) {
    const auto& c = script.Commands();
    return std::any_of(c.begin(), c.end(), [](const InputCommand& x) { return x.kind == InputCommand::Kind::Clock; });
}

void InputPlayer::Play(int64_t frame) {
    const auto& commands = script_.Commands();
    // Less or equal, so a call that skips frames still plays what lay between: after Play(3),
    // Play(7) runs the commands of frames 4 to 7 in order.
    while (next_ < commands.size() && commands[next_].frame <= frame) {
        const InputCommand& c = commands[next_];
        // Advanced before Apply, so a command that throws counts as played and Remaining() leaves
        // it out.
        ++next_;
        Apply(c);
    }
}

bool InputPlayer::Done() const { return Remaining() == 0 && !driver_.events().InjectionPending(); }

size_t InputPlayer::Remaining() const { return script_.Commands().size() - next_; }

// at() throws std::out_of_range once every command has been played.
const InputCommand& InputPlayer::NextCommand() const { return script_.Commands().at(next_); }

std::string InputPlayer::Where(const InputCommand& c) const { return fileName_ + ":" + std::to_string(c.line); }

void InputPlayer::Apply(const InputCommand& c) {
    using K = InputCommand::Kind;
    engine::EventSystem& events = driver_.events();
    switch (c.kind) {
        case K::Click: events.Click({c.x1, c.y1}, c.modifiers); break;
        case K::Hold: events.Hold({c.x1, c.y1}, c.frames); break;
        case K::Move: events.MoveTo({c.x1, c.y1}); break;
        case K::Tap: {
            engine::GameObject* target = scene_.FindByPath(c.path);
            if (!target) throw PlaybackError(Where(c) + ": no object " + c.path);
            // Kinship in either direction counts as a hit: for a target A/B, landing on A/B/C or
            // on A passes, while A/D gives a warning. The click has been made by then, and play
            // goes on.
            const engine::GameObject* hit = events.Tap(*target);
            // Played as a finger would: the click lands on whatever lies on top. Say so when that is
            // not the object named, since the script's author most likely meant something else.
            if (!hit || (!IsAncestorOf(*target, hit) && !IsAncestorOf(*hit, target))) {
                engine::Log::Warning("input " + Where(c) + ": tap " + c.path + " hit " +
                                     (hit ? hit->Path() : std::string("nothing")));
            }
            break;
        }
        case K::Drag: events.Drag({c.x1, c.y1}, {c.x2, c.y2}, c.frames); break;
        case K::Focus: driver_.SetFocus(c.on); break;
        case K::Pause: driver_.SetPause(c.on); break;
        case K::Clock:
            if (!clock_) throw PlaybackError(Where(c) + ": clock commands need a manual clock");
            clock_->AdvanceSeconds(c.seconds);
            break;
        // The wheel command has one number, which the script parser keeps in y1.
        case K::Wheel: events.Scroll(c.y1); break;
        case K::Key: driver_.Key(c.key); break;
    }
}

}  // namespace app
