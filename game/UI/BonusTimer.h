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

// The countdown of one running bonus. BonusActived is the one truth of whether that bonus runs.
class BonusTimer : public engine::ComponentOf<BonusTimer> {
public:
    BonusType MyType = BonusType::Cups;
    engine::Handle<engine::Text> TimerLabel;
    engine::Handle<engine::Image> ProgressValue;
    bool BonusActived = false;
    int64_t myEndTime = 0;   // Unix seconds (UTC)

    // Starts the timer: EndTime in Unix seconds, Timer the bonus length in seconds.
    void LaucnhLogic(int64_t EndTime, int32_t Timer);

private:
    engine::Task Countdown(int32_t Timer);
};
