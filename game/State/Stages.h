#pragma once
#include <array>
#include <cstdint>

#include "game/Model/ResourceTypes.h"
#include "engine/core/Signal.h"

namespace engine {
class Scene;
}

// What just happened to one stage's machine. The machine raises it; its buttons, label, reload
// bar and the sound listen. A list per stage, so a paid cup calls the label of its own stage and
// no other.
struct StageState {
    // The machine turned on, its parameters set.
    engine::Signal<> TurnedOn{"TurnedOn"};
    // A cup paid this much.
    engine::Signal<int64_t> CupPaid{"CupPaid"};
    // The machine started (true) or finished (false) a reload.
    engine::Signal<bool> ReloadChanged{"ReloadChanged"};
    // An upgrade was paid for and saved.
    engine::Signal<> Upgraded{"Upgraded"};
};

// The stages of the floor, one set per scene.
class Stages {
public:
    // The scene's stages, made on first use; they live as long as the scene.
    static Stages& Of(engine::Scene& scene);

    // A value that names no stage gets a spare that nothing shows.
    StageState& At(ResourceTypes stage) {
        const auto i = static_cast<uint32_t>(stage);
        return i < stages_.size() ? stages_[i] : spare_;
    }
    const StageState& At(ResourceTypes stage) const { return const_cast<Stages*>(this)->At(stage); }

private:
    std::array<StageState, ResourceTypesCount> stages_;
    StageState spare_;
};
