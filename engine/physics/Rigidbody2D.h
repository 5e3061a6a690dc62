#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

enum class ForceMode2D { Force = 0, Impulse = 1 };

// A minimal 2D body: no colliders, no gravity. Each fixed step turns the forces added since the
// last one into velocity, then moves the object's anchored position by the velocity and turns it
// by the angular velocity.
class Rigidbody2D : public ComponentOf<Rigidbody2D> {
public:
    // As the phone's physics does, a body never weighs less than this.
    static constexpr float kMinimumMass = 0.0001f;

    float mass = 1;
    Vector2 velocity;         // canvas units per second
    float angularVelocity = 0;   // degrees per second, about z

    // Force: accumulated until the next fixed step. Impulse: changes the velocity at once.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    void FixedUpdate() override;

private:
    float EffectiveMass() const { return mass > kMinimumMass ? mass : kMinimumMass; }

    Vector2 force_;
};

}  // namespace engine
