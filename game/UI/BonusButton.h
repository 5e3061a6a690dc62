#pragma once
#include "game/Model/BonusType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace engine {
class Image;
}

// The offer of one random bonus: shown for a few seconds by the HUD's generator, clicked to watch
// a rewarded advert that grants the bonus.
class BonusButton : public engine::ComponentOf<BonusButton> {
public:
    BonusType MyType = BonusType::Cups;
    // The draining ring, driven by the generator.
    engine::Handle<engine::Image> ProgressValue;
    // From the click until the bonus is handled; the generator's countdown waits meanwhile.
    bool AdStarted = false;
    bool bonusLaunched = false;

    // Click of the offer.
    void LaunchBonus();
    // With true grants the bonus after half a second; with false only closes the offer. Either way
    // the offer is hidden and the generator goes on.
    void GetBonusCallback(bool Finished);

private:
    engine::Task Callback(bool Finished);
    // Extends the money or production boost by `seconds`; returns its new end in Unix seconds.
    static int64_t AddBoostTime(BonusType type, float seconds);
};
