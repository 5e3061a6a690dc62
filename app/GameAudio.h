#pragma once
#include <memory>

#include "platform/SdlSoundService.h"

namespace engine {
class SoundService;
}

namespace app {

// The windowed game's sound: renders every game sound from its palette and opens the audio
// device with them, installed as the host's sound service while this lives (then the one it
// replaced comes back). A machine without sound keeps the silent service. Headless runs make none.
class GameAudio {
public:
    GameAudio();
    ~GameAudio();
    GameAudio(const GameAudio&) = delete;
    GameAudio& operator=(const GameAudio&) = delete;

    bool opened() const { return service_ != nullptr; }

    // The game's sounds as the device plays them, by name.
    static platform::SdlSoundService::Bank RenderBank();

private:
    std::shared_ptr<platform::SdlSoundService> service_;
    std::shared_ptr<engine::SoundService> previous_;
};

}  // namespace app
