#include "platform/SdlSoundService.h"

#include <algorithm>
#include <string>

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include "engine/services/Log.h"

namespace platform {

namespace {

// Headroom for several effects at once; the sum is still clamped, so a pile-up never wraps.
constexpr float MasterVolume = 0.7f;

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

void Silent(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA prints its own lines on stderr before SDL gives up on
// it; SDL's error says the same in our one log line. The library stays loaded, as SDL keeps it.
void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW);
    if (!alsa) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&Silent);
}

}  // namespace

std::shared_ptr<SdlSoundService> SdlSoundService::Open(Bank bank) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("sound: no audio (") + SDL_GetError() + "); the game plays without sound");
        return nullptr;
    }
    auto mixer = std::make_unique<Mixer>();
    mixer->bank = std::move(bank);
    SDL_AudioSpec want{};
    want.freq = SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;   // about 12 ms: a sound follows its tap at once
    want.callback = &SdlSoundService::Callback;
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our mono floats to whatever the device takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        engine::Log::Warning(std::string("sound: no audio device (") + SDL_GetError() +
                             "); the game plays without sound");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    engine::Log::Info(std::string("sound: ") + SDL_GetCurrentAudioDriver() + " audio, " +
                      std::to_string(mixer->bank.size()) + " effects");
    return std::shared_ptr<SdlSoundService>(new SdlSoundService(std::move(mixer), device));
}

SdlSoundService::SdlSoundService(std::unique_ptr<Mixer> mixer, SDL_AudioDeviceID device)
    : mixer_(std::move(mixer)), device_(device) {
    // A device opens paused; it runs from here on unless the host's sound is paused.
    SDL_PauseAudioDevice(device_, Paused() ? 1 : 0);
}

SdlSoundService::~SdlSoundService() {
    SDL_CloseAudioDevice(device_);   // waits for the callback: the mixer outlives it
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

size_t SdlSoundService::Sounding() const {
    SDL_LockAudioDevice(device_);
    const size_t n = static_cast<size_t>(std::count_if(mixer_->voices.begin(), mixer_->voices.end(),
                                                       [](const Voice& v) { return v.samples != nullptr; }));
    SDL_UnlockAudioDevice(device_);
    return n;
}

void SdlSoundService::Start(std::string_view name, float volume) {
    const auto found = mixer_->bank.find(name);
    if (found == mixer_->bank.end() || found->second.empty()) return;
    SDL_LockAudioDevice(device_);
    auto& voices = mixer_->voices;
    // A free voice, else the one closest to its end: the least of it is lost.
    auto voice = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return v.samples == nullptr; });
    if (voice == voices.end()) {
        voice = std::min_element(voices.begin(), voices.end(), [](const Voice& a, const Voice& b) {
            return a.samples->size() - a.position < b.samples->size() - b.position;
        });
    }
    *voice = Voice{&found->second, 0, volume};
    SDL_UnlockAudioDevice(device_);
}

void SdlSoundService::Stop() {
    SDL_LockAudioDevice(device_);
    mixer_->voices.fill(Voice{});
    SDL_UnlockAudioDevice(device_);
}

void SdlSoundService::PauseAll() { SDL_PauseAudioDevice(device_, 1); }

void SdlSoundService::ResumeAll() { SDL_PauseAudioDevice(device_, 0); }

void SdlSoundService::Callback(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
}

void SdlSoundService::Mixer::Mix(float* out, size_t count) {
    std::fill(out, out + count, 0.0f);
    for (Voice& v : voices) {
        if (!v.samples) continue;
        const std::vector<float>& s = *v.samples;
        const size_t n = std::min(count, s.size() - v.position);
        for (size_t i = 0; i < n; ++i) out[i] += s[v.position + i] * v.volume * MasterVolume;
        v.position += n;
        if (v.position >= s.size()) v = Voice{};
    }
    for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform
