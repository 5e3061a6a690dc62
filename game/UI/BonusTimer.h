#pragma once
#include <cstdint>

#include "game/Model/BonusType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

// The countdown of one running bonus on the HUD: it starts the bonus in the scene's Bonuses and
// ends it there when it runs out.
class BonusTimer : public engine::ComponentOf<BonusTimer> {
public:
    BonusType MyType = BonusType::Cups;
    engine::Handle<engine::Text> TimerLabel;
    engine::Handle<engine::Image> ProgressValue;

    // Whether this timer's bonus runs, as the scene's Bonuses say.
    bool BonusActived() const;
    // Unix seconds (UTC) at which it ends.
    int64_t myEndTime() const;

    // Starts the timer: EndTime in Unix seconds, Timer the bonus length in seconds.
    void LaucnhLogic(int64_t EndTime, int32_t Timer);
    // A countdown that goes with its object ends its bonus, as a missing timer runs none.
    void OnDestroy() override;

private:
    engine::Task Countdown(int32_t Timer);
};
