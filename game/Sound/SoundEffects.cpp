/*
 * Brings the handlers' and Emit's sounds together in Play, which thins out cup sounds, checks the
 * sound switch and hands name and volume to the sound service. Awake stores a handle to this
 * component in the scene, where Emit looks it up, and then subscribes to the events. OnDestroy
 * takes back those subscriptions, and subscribed_ tells it whether there are any.
 */
#include "game/Sound/SoundEffects.h"

#include <memory>

#include "game/Events/Events.h"
#include "game/Quillmark/Libs/Settings/xSettings.h"
#include "game/State/Stages.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/services/SoundService.h"

namespace {

// The scene's SoundEffects, kept per scene so two scenes in one process never share it.
const int instanceKey = 0;

using Instance = engine::Handle<SoundEffects>;

}  // namespace

void SoundEffects::Emit(GameSound sound) {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return;
    const Instance* found = scene->FindLocal<Instance>(&instanceKey);
    if (SoundEffects* effects = found ? found->Get() : nullptr) effects->Play(sound);
}

float SoundEffects::Volume(GameSound sound) {
    // One gentle palette: the frequent sounds quietest, the rare milestones fullest.
    switch (sound) {
        case GameSound::CupPaid: return 0.25f;
        case GameSound::Upgrade: return 0.5f;
        case GameSound::LevelUp: return 0.8f;
        case GameSound::StageUnlock: return 0.8f;
        case GameSound::RewardPaid: return 0.6f;
        case GameSound::BonusStarted: return 0.7f;
        case GameSound::AdvertOpened: return 0.4f;
        case GameSound::AdvertClosed: return 0.4f;
    }
    // Reached only by a value outside the enumerators.
    return 0.5f;
}

void SoundEffects::Play(GameSound sound) {
    if (sound == GameSound::CupPaid) {
        const engine::Scene* running = scene();
        const double now = running ? running->time().unscaledTime : 0;
        // A silenced cup leaves lastCupPaid_ alone, so a steady stream still ticks: after a sound
        // at 10.0 s, cups at 10.1 and 10.2 are silent and one at 10.25 plays. The flag lets the
        // first cup sound even when the clock is still below the gap.
        if (cupPaidOnce_ && now - lastCupPaid_ < CupPaidGap) return;
        cupPaidOnce_ = true;
        lastCupPaid_ = now;
    }
    // Checked after the gap, so a cup paid with the switch off still starts one.
    if (!Quillmark::Modules::Settings::xSettings::SoundsOn()) return;
    engine::SoundService::Current().Play(SoundName(sound), Volume(sound));
}

void SoundEffects::Awake() {
    if (engine::Scene* running = scene()) {
        // Assigning replaces an earlier handle: Emit reaches the component that woke last.
        running->Local<Instance>(&instanceKey, [] { return std::make_shared<Instance>(); }) = Instance(this);
    }
    Events::LevelUp.Subscribe(this, &SoundEffects::OnLevelUp);
    Events::StageUnlocked.Subscribe(this, &SoundEffects::OnStageUnlocked);
    Stages& stages = Stages::Of(*scene());
    for (int i = 0; i < ResourceTypesCount; ++i) {
        StageState& stage = stages.At(static_cast<ResourceTypes>(i));
        stage.CupPaid.Subscribe<&SoundEffects::OnCupPaid>(this);
        stage.Upgraded.Subscribe<&SoundEffects::OnUpgraded>(this);
    }
    subscribed_ = true;
}

void SoundEffects::OnDestroy() {
    if (!subscribed_) return;
    Events::LevelUp.Unsubscribe(this, &SoundEffects::OnLevelUp);
    Events::StageUnlocked.Unsubscribe(this, &SoundEffects::OnStageUnlocked);
    Stages& stages = Stages::Of(*scene());
    for (int i = 0; i < ResourceTypesCount; ++i) {
        StageState& stage = stages.At(static_cast<ResourceTypes>(i));
        stage.CupPaid.Unsubscribe<&SoundEffects::OnCupPaid>(this);
        stage.Upgraded.Unsubscribe<&SoundEffects::OnUpgraded>(this);
    }
    subscribed_ = false;
}
