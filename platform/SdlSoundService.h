#pragma once
#include <SDL2/SDL_audio.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/SoundService.h"

namespace platform {

// Sound effects over SDL's own audio: the game's sounds are short mono buffers made in memory,
// mixed in SDL's audio callback. SDL converts to what the device takes.
class SdlSoundService final : public engine::SoundService {
public:
    static constexpr int SampleRate = 44100;
    // Effects heard at once; a new one beyond this replaces the one nearest its end.
    static constexpr size_t Voices = 8;

    using Bank = std::map<std::string, std::vector<float>, std::less<>>;

    // Opens the default device (SDL_AUDIODRIVER picks the driver) with the effects at SampleRate.
    // Null, with one log line, when the machine has no sound: the game then plays silently.
    static std::shared_ptr<SdlSoundService> Open(Bank bank);
    ~SdlSoundService() override;
    SdlSoundService(const SdlSoundService&) = delete;
    SdlSoundService& operator=(const SdlSoundService&) = delete;

    // Effects still sounding (for tests).
    size_t Sounding() const;

protected:
    void Start(std::string_view name, float volume) override;
    void Stop() override;
    void PauseAll() override;
    void ResumeAll() override;

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;
        size_t position = 0;
        float volume = 0;
    };
    // What the audio thread reads: made before the device opens, so the callback has it from its
    // first call. The voices are guarded by the device's lock.
    struct Mixer {
        Bank bank;
        std::array<Voice, Voices> voices{};
        void Mix(float* out, size_t count);
    };

    SdlSoundService(std::unique_ptr<Mixer> mixer, SDL_AudioDeviceID device);
    static void Callback(void* mixer, Uint8* stream, int bytes);

    std::unique_ptr<Mixer> mixer_;
    SDL_AudioDeviceID device_;
};

}  // namespace platform
