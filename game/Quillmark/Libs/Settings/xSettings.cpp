/*
 * Holds the sound and vibration switches and keeps their on and off objects in step with them. The
 * switch values live in the key-value store, while the objects and the callback live in a state
 * attached to the running scene. A toggle flips the stored value, runs the callback and then
 * redraws from the store.
 */
#include "game/Quillmark/Libs/Settings/xSettings.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/services/KeyValueStore.h"

namespace Quillmark::Modules::Settings {

namespace {

constexpr const char* SoundKey = "SoundOn";
constexpr const char* VibroKey = "VibroOn";

struct State {
    SettingsButtonPreset sound;
    SettingsButtonPreset vibro;
    std::function<void()> onChange;
};

// Its address identifies the state within the scene; the value is not used.
const int stateKey = 0;

// Never creates the state: null means no running scene or no Lauch in it yet, which the readers
// treat as empty.
State* FindState() {
    engine::Scene* scene = engine::Scene::Current();
    return scene ? scene->FindLocal<State>(&stateKey) : nullptr;
}

State& MakeState() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) throw std::logic_error("xSettings: no running scene");
    return scene->Local<State>(&stateKey, [] { return std::make_shared<State>(); });
}

void Show(const engine::Handle<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* o = object.Get()) o->SetActive(visible);
}

}  // namespace

SettingsButtonPreset xSettings::SoundButtons() {
    const State* s = FindState();
    // Returned by value, so changing the result does not alter the kept preset.
    return s ? s->sound : SettingsButtonPreset{};
}

SettingsButtonPreset xSettings::VibroButtons() {
    const State* s = FindState();
    return s ? s->vibro : SettingsButtonPreset{};
}

std::function<void()> xSettings::OnSettingsChange() {
    const State* s = FindState();
    return s ? s->onChange : nullptr;
}

// The default 1 makes a switch that was never stored count as on.
bool xSettings::SoundsOn() { return engine::KeyValueStore::Current().GetInt(SoundKey, 1) == 1; }
void xSettings::SetSoundsOn(bool on) { engine::KeyValueStore::Current().SetInt(SoundKey, on ? 1 : 0); }
bool xSettings::VibroOn() { return engine::KeyValueStore::Current().GetInt(VibroKey, 1) == 1; }
void xSettings::SetVibroOn(bool on) { engine::KeyValueStore::Current().SetInt(VibroKey, on ? 1 : 0); }

void xSettings::Lauch(SettingsButtonPreset SoundButtons, SettingsButtonPreset VibroButtons, std::function<void()> Callback) {
    // Throws without a running scene, before anything is replaced.
    State& s = MakeState();
    s.sound = std::move(SoundButtons);
    s.vibro = std::move(VibroButtons);
    s.onChange = std::move(Callback);
    Redraw();
}

void xSettings::Redraw() {
    const State* s = FindState();
    // Without a state there are no objects to show, but the stored switches can still be read and
    // set.
    if (!s) return;
    const bool sound = SoundsOn();
    Show(s->sound.ActiveButton, sound);
    Show(s->sound.InactiveButton, !sound);
    const bool vibro = VibroOn();
    Show(s->vibro.ActiveButton, vibro);
    Show(s->vibro.InactiveButton, !vibro);
}

void xSettings::Change(SettingsButtonType Type) {
    if (Type == SettingsButtonType::Sounds) {
        // Stored before the callback runs, so a callback that asks SoundsOn sees the new value.
        SetSoundsOn(!SoundsOn());
    } else {
        SetVibroOn(!VibroOn());
    }
    // A copy: the callback may launch the switches again.
    if (auto callback = OnSettingsChange()) callback();
    // Comes last and looks everything up again, so it also shows switches or presets that the
    // callback changed.
    Redraw();
}

}  // namespace Quillmark::Modules::Settings
