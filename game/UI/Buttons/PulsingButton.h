#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

// The breathing scale pulse of a button the player can afford.
class PulsingButton : public engine::ComponentOf<PulsingButton> {
public:
    bool _pulsing = false;
    // The object whose layout rectangle's local scale pulses (this one).
    engine::Handle<engine::GameObject> _rectTransform;
    float pulsAmplitude = 0.1f;   // read by nothing; kept for the scene
    float delta = 0.02f;          // scale change per frame on each axis
    float upperScaleBound = 1.1f;
    float downScaleBound = 0.1f;
    // Called whenever _pulsing changes, whoever changed it.
    std::function<void()> onPulseChanged;

    void Start() override;
    // A deactivated object loses its task: the pulse ends there, at scale 1.
    void OnDisable() override;

    // Starts the pulse unless one is running; the first scale change happens inside the call.
    void StartPulsing();
    // The pulse puts the scale back to 1 and ends at its next frame.
    void StopPulsing();

private:
    engine::Task Pulse();
    void SetPulsing(bool on);
    void ResetScale();

    engine::TaskHandle pulse_;
    bool taskAlive_ = false;   // a pulse task exists and has not yet put the scale back
};
