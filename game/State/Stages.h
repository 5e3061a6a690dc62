#pragma once
#include <array>
#include <cstdint>

#include "game/Model/ResourceTypes.h"
#include "engine/core/Signal.h"

namespace engine {
class Scene;
}

// What the machines tell the floor's displays, one per scene: the upgrade prices' revision, the
// machine turned on, the cup just paid, the reload running, the upgrade just made. The machines write it; their buttons,
// labels, icons and the sound listen.
class Stages {
public:
    // The scene's stages, made on first use; they live as long as the scene.
    static Stages& Of(engine::Scene& scene);

    // Rises whenever a price of the stage changes (or its machine goes): an upgrade button's answer
    // of "affordable at this money" holds while the revision it was made at is current.
    uint64_t PriceRevision(ResourceTypes stage) const {
        const auto i = static_cast<uint32_t>(stage);
        return i < revisions_.size() ? revisions_[i] : 0;
    }
    void PricesChanged(ResourceTypes stage) {
        const auto i = static_cast<uint32_t>(stage);
        if (i < revisions_.size()) ++revisions_[i];
    }

    // The stage's machine turned on, its parameters set.
    engine::Signal<ResourceTypes> TurnedOn{"TurnedOn"};
    // A cup of the stage paid this much.
    engine::Signal<ResourceTypes, int64_t> CupPaid{"CupPaid"};
    // The stage's machine started (true) or finished (false) a reload.
    engine::Signal<ResourceTypes, bool> ReloadChanged{"ReloadChanged"};
    // The stage's upgrade was paid for and saved.
    engine::Signal<ResourceTypes> Upgraded{"Upgraded"};

private:
    std::array<uint64_t, ResourceTypesCount> revisions_{};
};
