/*
 * Raises each signal after the slot has changed, so a listener that asks back sees the new state.
 */
#include "game/State/Bonuses.h"

#include <memory>

#include "engine/core/Scene.h"

Bonuses& Bonuses::Of(engine::Scene& scene) {
    static const char key = 0;
    return scene.Local<Bonuses>(&key, [] { return std::make_shared<Bonuses>(); });
}

void Bonuses::Start(BonusType type, int64_t endTime) {
    Slot* slot = Find(type);
    if (!slot) return;
    slot->running = true;
    slot->endTime = endTime;
    Started.Raise(type);
}

void Bonuses::End(BonusType type) {
    Slot* slot = Find(type);
    if (!slot || !slot->running) return;
    // endTime stays, so EndTime still answers after the end.
    slot->running = false;
    Ended.Raise(type);
}
