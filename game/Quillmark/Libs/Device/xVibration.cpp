/*
 * Passes vibration requests to the host's vibrator only while a switch stored in the current scene
 * is on. The strength overload picks a length and goes through the millisecond overload.
 */
#include "game/Quillmark/Libs/Device/xVibration.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/services/Vibrator.h"

namespace Quillmark::Device {

namespace {

// Only the address matters: it is the key under which the scene keeps the switch.
const int switchKey = 0;

}  // namespace

bool xVibration::VibroOn() {
    engine::Scene* scene = engine::Scene::Current();
    const bool* on = scene ? scene->FindLocal<bool>(&switchKey) : nullptr;
    // No scene, or a switch not yet set in this one, reads as off.
    return on && *on;
}

void xVibration::SetVibroOn(bool on) {
    // Without a scene there is no run to allow vibration for.
    if (engine::Scene* scene = engine::Scene::Current()) {
        scene->Local<bool>(&switchKey, [] { return std::make_shared<bool>(false); }) = on;
    }
}

void xVibration::Vibrate(int64_t milliseconds) {
    if (VibroOn()) engine::Vibrator::Current().Vibrate(milliseconds);
}

void xVibration::Vibrate() {
    if (VibroOn()) engine::Vibrator::Current().Vibrate();
}

void xVibration::Vibrate(VibroType Type) {
    if (!VibroOn()) return;
    switch (Type) {
        // The explicit int64_t selects the millisecond overload.
        case VibroType::Light: Vibrate(int64_t{35}); break;
        case VibroType::Medium: Vibrate(int64_t{45}); break;
        case VibroType::Heavy: Vibrate(int64_t{60}); break;
    }
}

}  // namespace Quillmark::Device
