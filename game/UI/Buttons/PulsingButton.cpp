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
    // The task belongs to this component and ends with its object: when the pulsing object is this
    // one, its layout rectangle outlives every step and is read without the handle.
    engine::GameObject* target = _rectTransform.Get();
    engine::RectTransform* own = target == &gameObject() ? &target->transform() : nullptr;
    for (;;) {
        engine::RectTransform& rect = own ? *own : _rectTransform->transform();
        if (!_pulsing) {
            taskAlive_ = false;
            rect.localScale = {1, 1, 1};
            co_return;
        }
        engine::Vector3& scale = rect.localScale;
        // Only x is tested; the three axes move together.
        if (scale.x <= downScaleBound || scale.x >= upperScaleBound) step = -step;
        scale = scale + step;
        co_await engine::NextFrame{};
    }
}
