#pragma once
#include <string>

#include "engine/core/SceneSignal.h"
#include "game/Controllers/Game/PlayerPrefsNames.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class GameController;

// The remaining time of a timed boost: shown when the boost starts or is extended, a ring that
// fills as it runs out, "m:ss" counted down on every fixed step, hidden when the boost has ended.
// The countdown subtracts the fixed step; the clock is read only when the boost event arrives.
// MoneyBoostTimer and ProductionBoostTimer say which boost.
class BoostTimer : public engine::ComponentOf<BoostTimer> {
public:
    // Which boost a timer shows.
    struct Side {
        const engine::SceneSignal<>* event;
        PlayerPrefsNames startKey;
        int64_t (GameController::*end)() const;
        bool (GameController::*boosted)() const;
    };

    // Found on creation and again on every showing.
    engine::Handle<engine::Image> image;   // on the first child or below it
    engine::Handle<engine::Text> time;
    bool boosted = false;                  // the display task runs

    // Handler of the boost's event: shows the timer, then ShowTimer.
    void Enable();
    // Takes both lengths from the saved start, the end and the clock; starts the display task
    // unless it runs.
    void ShowTimer();

    float FullTime() const { return _fullTime; }
    float BoostDuration() const { return _boostDuration; }
    // Seconds left as minutes and two-digit seconds, "12:05"; seconds that round to 60 make ":00"
    // after the truncated minutes. Below zero reads as "0:00".
    static std::string TimeText(float secondsLeft);

    void Awake() override;
    void FixedUpdate() override;

protected:
    explicit BoostTimer(const Side& side) : side_(&side) {}

private:
    void FindParts();
    engine::Task Display();

    float _fullTime = 0;
    float _boostDuration = 0;
    engine::TaskHandle _timer;
    const Side* side_ = nullptr;
};
