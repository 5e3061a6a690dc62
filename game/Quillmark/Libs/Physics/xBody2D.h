#pragma once
#include "engine/core/Vector.h"
#include "engine/physics/Rigidbody2D.h"

namespace Quillmark::Physics {

class xBody2D {
public:
    // Sets the velocity to OldVelocity mirrored about the normal ReflectedVector, v - 2(v.n)n (the
    // normal is taken as given, not normalised). With Infinity, 2 * ReflectedVector is added on
    // top, a kick off the surface.
    static void Reflect(engine::Rigidbody2D& Value, engine::Vector2 OldVelocity, engine::Vector2 ReflectedVector,
                        bool Infinity);

    // An impulse away from explosionPosition, explosionForce * (1 - distance / explosionRadius)
    // strong; distance is measured in 3D, the push acts in x and y. Nothing when the body sits at
    // the centre. The falloff is not clamped: past the radius the push turns into a pull.
    static void AddExplosionForce(engine::Rigidbody2D& body, float explosionForce, engine::Vector3 explosionPosition,
                                  float explosionRadius);
    // The same push as a force over the next fixed step, plus an upward impulse of
    // explosionForce * (1 - upliftModifier / explosionRadius), wherever the body is.
    static void AddExplosionForce(engine::Rigidbody2D& body, float explosionForce, engine::Vector3 explosionPosition,
                                  float explosionRadius, float upliftModifier);
};

}  // namespace Quillmark::Physics
