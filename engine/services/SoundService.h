#pragma once
#include <memory>
#include <string_view>

namespace engine {

// The host's sound effects: plays a named effect at a volume, and pauses all of them.
//
// Sound is paused while any of three holds: the game asked the host to pause all sound
// (HostServices::SoundPaused), the window has lost focus, or it is minimised. An effect asked for
// while paused is dropped, not kept for later: a burst of stale effects on return would be worse
// than silence. Effects already playing are paused and go on when the pause ends.
//
// This base is the silent service of runs without a sound device (headless runs, tests, a machine
// without sound); a back end overrides the protected hooks. Main thread only.
class SoundService {
public:
    virtual ~SoundService() = default;

    // volume 0..1 (clamped). Does nothing while paused.
    void Play(std::string_view name, float volume);
    // Stops every effect that plays now (the player switched sound off).
    void StopAll();

    void SetFocused(bool focused);
    void SetMinimised(bool minimised);
    // Reads HostServices::SoundPaused again; the host calls it whenever that changes.
    void Refresh();
    bool Paused() const { return paused_; }

    // The installed service; a silent one when none is.
    static SoundService& Current();
    // Installs a service (null empties the slot); it starts from the host's current pause.
    static std::shared_ptr<SoundService> Install(std::shared_ptr<SoundService> service);

protected:
    virtual void Start(std::string_view /*name*/, float /*volume*/) {}
    virtual void Stop() {}
    virtual void PauseAll() {}
    virtual void ResumeAll() {}

private:
    void Apply();

    bool focused_ = true;
    bool minimised_ = false;
    bool paused_ = false;
};

}  // namespace engine
