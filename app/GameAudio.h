#pragma once
#include <memory>

#include "platform/SdlSoundService.h"

namespace engine {
class Host;
}

namespace app {

// The windowed game's sound: renders every game sound from its palette and opens the audio
// device with them, handed to the host as its sound service. A machine without sound keeps the silent service. Headless runs make none.
class GameAudio {
public:
    explicit GameAudio(engine::Host& host);
    GameAudio(const GameAudio&) = delete;
    GameAudio& operator=(const GameAudio&) = delete;

    bool opened() const { return service_ != nullptr; }

    // The game's sounds as the device plays them, by name.
    static platform::SdlSoundService::Bank RenderBank();

private:
    std::shared_ptr<platform::SdlSoundService> service_;
};

}  // namespace app
