#pragma once
#include <array>
#include <cstdint>

#include "game/Model/BonusType.h"
#include "game/Quillmark/Libs/Saves/Variables/sbool.h"
#include "game/Quillmark/Libs/Saves/Variables/slong.h"
#include "engine/core/Signal.h"

namespace engine {
class Scene;
}

// Which of the HUD's four bonuses run and until when, one per scene. The rules ask it about every
// riding cup on every frame; the bonus's countdown on the HUD starts and ends it.
class Bonuses {
public:
    // The scene's bonuses, made on first use; they live as long as the scene.
    static Bonuses& Of(engine::Scene& scene);

    bool IsRunning(BonusType type) const {
        const Slot* slot = Find(type);
        return slot && slot->running;
    }
    // Unix seconds (UTC) at which the running bonus ends; 0 when it never ran.
    int64_t EndTime(BonusType type) const {
        const Slot* slot = Find(type);
        return slot ? slot->endTime : 0;
    }
    // Runs it until endTime; a start while it runs moves its end.
    void Start(BonusType type, int64_t endTime);
    void End(BonusType type);
    // Asks whoever shows the bonuses (the HUD) to start this one's countdown: the rules start a
    // bonus that way, since its countdown is what ends it.
    void Show(BonusType type, int64_t endTime) { ShowRequested.Raise(type, endTime); }

    // Raised by every start, a second one while it runs too, and by the end.
    engine::Signal<BonusType> Started{"BonusStarted"};
    engine::Signal<BonusType> Ended{"BonusEnded"};
    engine::Signal<BonusType, int64_t> ShowRequested{"ShowBonus"};

    // Saved: when the cups and rush bonuses end (Unix seconds), to resume them at the next start,
    // and whether the first offer (always a rush) was made.
    Quillmark::Saves::Variables::slong endBonusCupTime{"EndBonusCupTime", 0};
    Quillmark::Saves::Variables::slong endBonusRushTime{"EndBonusRushTime", 0};
    Quillmark::Saves::Variables::sbool FirstBonusUsed{"FirstBonusUsed", false};

private:
    struct Slot {
        bool running = false;
        int64_t endTime = 0;
    };
    const Slot* Find(BonusType type) const {
        const auto i = static_cast<uint32_t>(type);
        return i < slots_.size() ? &slots_[i] : nullptr;
    }
    Slot* Find(BonusType type) { return const_cast<Slot*>(static_cast<const Bonuses*>(this)->Find(type)); }

    std::array<Slot, 4> slots_{};
};
