#include "game/UI/Interface.h"

#include <stdexcept>
#include <string>

#include "game/Controllers/Game/Events.h"
#include "game/UI/BonusTimer.h"

engine::Handle<Interface> Interface::instance_;

Interface* Interface::Instance() { return instance_.Get(); }

void Interface::Awake() { instance_ = this; }

void Interface::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

const BonusPreset& Interface::Preset(BonusType type) const {
    switch (type) {
        case BonusType::Cups: return BonusCups;
        case BonusType::Boost: return BonusBoost;
        case BonusType::Rush: return BonusRush;
        case BonusType::Speed: return BonusSpeed;
    }
    throw std::out_of_range("no bonus of type " + std::to_string(static_cast<int32_t>(type)));
}

bool Interface::IsBonusActive(BonusType type) {
    const Interface* hud = Instance();
    if (!hud) return false;
    switch (type) {
        case BonusType::Cups:
        case BonusType::Boost:
        case BonusType::Rush:
        case BonusType::Speed: {
            const BonusTimer* timer = hud->Preset(type).Timer.Get();
            return timer && timer->BonusActived;
        }
    }
    return false;
}

void Interface::StartBonusLogic(BonusType Type, int64_t EndTime) {
    switch (Type) {
        case BonusType::Cups:
            BonusCups.Timer->LaucnhLogic(EndTime, BonusCupsTime);
            break;
        case BonusType::Boost:
            BonusBoost.Timer->LaucnhLogic(EndTime, BonusBoostTime);
            break;
        case BonusType::Rush:
            BonusRush.Timer->LaucnhLogic(EndTime, BonusRushTime);
            Events::StartRush.Raise();
            break;
        case BonusType::Speed:
            BonusSpeed.Timer->LaucnhLogic(EndTime, BonusSpeedTime);
            break;
    }
    // Any other value starts nothing.
}
