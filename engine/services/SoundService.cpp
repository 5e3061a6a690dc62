/*
 * Gates effects on one cached pause flag, recomputed from the host's request, focus and minimised
 * state; the pause and resume hooks run only when that flag flips.
 */
#include "engine/services/SoundService.h"

#include <algorithm>
#include <cmath>

#include "engine/services/HostServices.h"
#include "engine/services/ServiceSlot.h"

namespace engine {

void SoundService::Play(std::string_view name, float volume) {
    if (paused_) return;
    // std::clamp would pass NaN through unchanged, so it is dropped here; infinities are dropped
    // too, not clamped.
    if (!std::isfinite(volume)) return;
    Start(name, std::clamp(volume, 0.0f, 1.0f));
}

void SoundService::StopAll() { Stop(); }

void SoundService::SetFocused(bool focused) {
    focused_ = focused;
    Apply();
}

void SoundService::SetMinimised(bool minimised) {
    minimised_ = minimised;
    Apply();
}

void SoundService::Refresh() { Apply(); }

void SoundService::Apply() {
    const bool paused = HostServices::SoundPaused() || !focused_ || minimised_;
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        PauseAll();
    } else {
        ResumeAll();
    }
}

SoundService& SoundService::Current() { return ServiceSlot<SoundService>::GetOrInstall<SoundService>(); }

std::shared_ptr<SoundService> SoundService::Install(std::shared_ptr<SoundService> service) {
    // A new service starts unpaused, so installing one during a pause calls its PauseAll before it
    // becomes current.
    if (service) service->Refresh();
    return ServiceSlot<SoundService>::Install(std::move(service));
}

}  // namespace engine
