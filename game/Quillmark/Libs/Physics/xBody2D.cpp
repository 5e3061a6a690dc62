/*
 * Changes a 2D body's motion, by mirroring a velocity or by pushing the body away from an
 * explosion. Both explosion overloads take their vector from one helper and differ in the force
 * mode and the extra upward impulse.
 */
#include "game/Quillmark/Libs/Physics/xBody2D.h"

#include "engine/core/RectTransform.h"

namespace Quillmark::Physics {

namespace {

// The push of an explosion on the body, without its mode.
engine::Vector2 Push(const engine::Rigidbody2D& body, float explosionForce, engine::Vector3 explosionPosition,
                     float explosionRadius) {
    const engine::Vector3 r = body.rectTransform().position() - explosionPosition;
    const float distance = r.Magnitude();
    if (distance <= 0.00001f) return {0, 0};   // no direction to push in
    const float falloff = 1.0f - distance / explosionRadius;
    // Dividing by distance turns r into a direction. With r = (3, 4, 0), radius 10 and force 100,
    // falloff is 0.5, the factor is 10 and the push is (30, 40), of length 50.
    return engine::Vector2{r.x, r.y} * (falloff * explosionForce / distance);
}

}  // namespace

void xBody2D::Reflect(engine::Rigidbody2D& Value, engine::Vector2 OldVelocity, engine::Vector2 ReflectedVector,
                      bool Infinity) {
    const float dot = OldVelocity.x * ReflectedVector.x + OldVelocity.y * ReflectedVector.y;
    // Velocity (3, -4) on normal (0, 1) has dot -4 and becomes (3, 4); Infinity then makes it (3,
    // 6).
    Value.velocity = OldVelocity - ReflectedVector * (2.0f * dot);
    if (Infinity) Value.velocity = Value.velocity + ReflectedVector * 2.0f;
}

void xBody2D::AddExplosionForce(engine::Rigidbody2D& body, float explosionForce, engine::Vector3 explosionPosition,
                                float explosionRadius) {
    body.AddForce(Push(body, explosionForce, explosionPosition, explosionRadius), engine::ForceMode2D::Impulse);
}

void xBody2D::AddExplosionForce(engine::Rigidbody2D& body, float explosionForce, engine::Vector3 explosionPosition,
                                float explosionRadius, float upliftModifier) {
    body.AddForce(Push(body, explosionForce, explosionPosition, explosionRadius), engine::ForceMode2D::Force);
    // Force 100, uplift 2 and radius 10 give 80 upward; a larger upliftModifier lowers the
    // impulse.
    body.AddForce({0, explosionForce * (1.0f - upliftModifier / explosionRadius)}, engine::ForceMode2D::Impulse);
}

}  // namespace Quillmark::Physics
