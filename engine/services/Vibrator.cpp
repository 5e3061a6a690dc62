/*
 * Stands in for a phone's vibration by writing one log line per call, with Current and Install
 * passing the shared instance through ServiceSlot so that it can be replaced.
 */
#include "engine/services/Vibrator.h"

#include <string>

#include "engine/services/Log.h"
#include "engine/services/ServiceSlot.h"

namespace engine {

void Vibrator::Vibrate(int64_t milliseconds) { Log::Info("vibrate " + std::to_string(milliseconds) + " ms"); }

void Vibrator::Vibrate() { Log::Info("vibrate (system default length)"); }

Vibrator& Vibrator::Current() { return ServiceSlot<Vibrator>::GetOrInstall<Vibrator>(); }

std::shared_ptr<Vibrator> Vibrator::Install(std::shared_ptr<Vibrator> vibrator) {
    return ServiceSlot<Vibrator>::Install(std::move(vibrator));
}

}  // namespace engine
