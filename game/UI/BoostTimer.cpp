/*
 * Keeps a ring and a label in step with one timed boost, chosen by side_. The boost's event calls
 * Enable, which shows the object and lets ShowTimer work out the full and the remaining length.
 * FixedUpdate then counts down from those figures alone, while the Display coroutine asks the
 * GameController whether the boost still runs and does the clean-up when it does not.
 */
#include "game/UI/BoostTimer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/Controllers/Game/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// The whole text must be a number from 0 to MaxTicks: an empty text fails, and so does 12a, where
// parsing stops early. A failed parse can still have changed ticks, so the caller must set it
// again.
bool ParseTicks(const std::string& text, int64_t& ticks) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, ticks);
    return error == std::errc() && stop == end && ticks >= 0 && ticks <= engine::Clock::MaxTicks;
}

}  // namespace

void BoostTimer::Awake() {
    FindParts();
    side_->event->Subscribe(this, &BoostTimer::Enable);
    gameObject().SetActive(false);
}

void BoostTimer::FindParts() {
    engine::GameObject& self = gameObject();
    image = self.childCount() > 0 ? self.GetChild(0)->GetComponentInChildren<engine::Image>(true) : nullptr;
    time = self.GetComponentInChildren<engine::Text>(true);
}

void BoostTimer::Enable() {
    gameObject().SetActive(true);
    ShowTimer();
}

void BoostTimer::ShowTimer() {
    FindParts();
    const GameController& gc = *GameController::Instance();
    const engine::Clock& clock = engine::Clock::Current();
    const int64_t end = (gc.*side_->end)();
    const int64_t now = clock.NowLocalTicks();
    const std::string key = ToString(side_->startKey);
    const std::string text = engine::KeyValueStore::Current().GetString(key);
    int64_t start = 0;
    if (!ParseTicks(text, start)) {
        // Every start writes the key first; without it the ring measures from now.
        engine::Log::Warning(key + " \"" + engine::Log::Outside(text) + "\" is not a timestamp; the boost timer measures from now.");
        start = now;
    }
    const double perSecond = static_cast<double>(engine::Clock::TicksPerSecond);
    // Started 60 seconds ago with 240 left, a boost gets a _fullTime of 300 and a _boostDuration
    // of 240, which FixedUpdate draws as a fill of 0.2.
    _fullTime = static_cast<float>(static_cast<double>(end - start) / perSecond);
    _boostDuration = static_cast<float>(static_cast<double>(end - now) / perSecond);
    // An extension that arrives while Display runs only renews the two lengths; a second coroutine
    // is not started.
    if (!_timer.IsRunning()) {
        const engine::TaskHandle started = StartCoroutine(Display());
        if (started.IsRunning()) _timer = started;
    }
}

engine::Task BoostTimer::Display() {
    boosted = true;
    co_await engine::WaitWhile([this] { return (GameController::Instance()->*side_->boosted)(); });
    boosted = false;
    // An empty handle lets the next ShowTimer start Display again.
    _timer = {};
    _fullTime = 0;
    _boostDuration = 0;
    if (image) image->SetFillAmount(0);
    gameObject().SetActive(false);
}

void BoostTimer::FixedUpdate() {
    if (!boosted) return;
    // A start at or after the end (a damaged start key) has nothing left to fill.
    const float fill = _fullTime > 0 ? 1 - _boostDuration / _fullTime : 1;
    if (image) image->SetFillAmount(fill);
    _boostDuration -= engine::Time::fixedDeltaTime();
    if (time) time->SetText(TimeText(_boostDuration));
}

std::string BoostTimer::TimeText(float secondsLeft) {
    // The last steps before the task sees the end may dip below zero; NaN reads as zero too.
    // The top bound is past the calendar's end, so the minutes always fit.
    const float left = std::clamp(std::isnan(secondsLeft) ? 0.0f : secondsLeft, 0.0f, 4e11f);
    // 125.4 seconds give 2 minutes and 5 seconds, written 2:05.
    const int64_t minutes = static_cast<int64_t>(left / 60);
    const int seconds = static_cast<int>(std::round(std::fmod(left, 60.0f)));
    if (seconds == 60) return std::to_string(minutes) + ":00";
    char two[4];
    std::snprintf(two, sizeof two, "%02d", seconds);
    return std::to_string(minutes) + ":" + two;
}
