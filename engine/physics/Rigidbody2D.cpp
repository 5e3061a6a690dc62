/*
 * Turns forces and impulses into motion: AddForce either changes velocity at once or adds to
 * force_, which FixedUpdate spends and clears.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"

namespace engine {

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (mode == ForceMode2D::Impulse) {
        velocity = velocity + force * (1.0f / EffectiveMass());
    } else {
        force_ = force_ + force;
    }
}

void Rigidbody2D::FixedUpdate() {
    const Scene* s = scene();
    const float dt = s ? s->time().fixedDeltaTime : Time::fixedDeltaTime();
    // Velocity changes before the position uses it, so a force already moves the body within the
    // same step.
    velocity = velocity + force_ * (dt / EffectiveMass());
    force_ = {0, 0};
    RectTransform& t = rectTransform();
    t.anchoredPosition = t.anchoredPosition + velocity * dt;
    t.localEulerAngles.z += angularVelocity * dt;
}

}  // namespace engine
