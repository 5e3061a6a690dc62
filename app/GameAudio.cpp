/*
 * Synthesises each sound of AllGameSounds into a bank keyed by name, opens the device with it and
 * hands the host the resulting service.
 */
#include "app/GameAudio.h"

#include <string>

#include "game/Sound/GameSound.h"
#include "engine/audio/ToneSynth.h"
#include "engine/services/Host.h"
#include "engine/services/SoundService.h"
#include "scene/SoundPalette.h"

namespace app {

GameAudio::GameAudio(engine::Host& host) : service_(platform::SdlSoundService::Open(RenderBank())) {
    // A null service means sound did not open; skipping Install then leaves the host's own service
    // in place.
    if (service_) host.Install<engine::SoundService>(service_);
}

platform::SdlSoundService::Bank GameAudio::RenderBank() {
    platform::SdlSoundService::Bank bank;
    for (GameSound sound : AllGameSounds) {
        bank.emplace(std::string(SoundName(sound)),
                     engine::ToneSynth::Render(scene::SoundPalette::Recipe(sound), platform::SdlSoundService::SampleRate));
    }
    return bank;
}

}  // namespace app
