#include "game/UI/Buttons/PulsingButton.h"

void PulsingButton::Start() { _rectTransform = &gameObject(); }

void PulsingButton::OnDisable() {
    if (!taskAlive_) return;
    taskAlive_ = false;
    SetPulsing(false);
    ResetScale();
}

void PulsingButton::StartPulsing() {
    if (!_rectTransform) _rectTransform = &gameObject();
    if (_pulsing) return;
    // Stopped earlier in this frame and not yet noticed: finish that pulse now, or two would run.
    if (taskAlive_) {
        pulse_.Stop();
        taskAlive_ = false;
        ResetScale();
    }
    pulse_ = StartCoroutine(Pulse());
}

void PulsingButton::StopPulsing() { SetPulsing(false); }

void PulsingButton::SetPulsing(bool on) {
    if (_pulsing == on) return;
    _pulsing = on;
    if (onPulseChanged) onPulseChanged();
}

void PulsingButton::ResetScale() {
    if (_rectTransform) _rectTransform->transform().localScale = {1, 1, 1};
}

engine::Task PulsingButton::Pulse() {
    SetPulsing(true);
    taskAlive_ = true;
    engine::Vector3 step{delta, delta, delta};
    for (;;) {
        if (!_pulsing) {
            taskAlive_ = false;
            _rectTransform->transform().localScale = {1, 1, 1};
            co_return;
        }
        engine::Vector3& scale = _rectTransform->transform().localScale;
        // Only x is tested; the three axes move together.
        if (scale.x <= downScaleBound || scale.x >= upperScaleBound) step = -step;
        scale = scale + step;
        co_await engine::NextFrame{};
    }
}
