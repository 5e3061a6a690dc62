#pragma once
// One test's scene and everything the engine reaches through a static entry point, each its own:
// a manual clock (at the Unix epoch unless told), an in-memory store, a capturing log, a seeded
// random generator, a recording address opener, a recording sound service, the logging vibrator, a 540 x 960 main camera, an
// empty template registry and the host's switches at their defaults (network up, sound on,
// developer mode off). When it ends, the scene goes first,
// then every service the test found is put back, so no test sees what another one left behind.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/Clock.h"
#include "engine/services/Host.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/RecordingAddressOpener.h"
#include "engine/services/RecordingSoundService.h"
#include "engine/services/ServiceSlot.h"
#include "engine/services/Vibrator.h"
#include "engine/ui/CameraProjection.h"
#include "engine/ui/EventSystem.h"

namespace enginetest {

class SceneServices {
public:
    explicit SceneServices(uint64_t seed = 1) : random(std::make_shared<engine::Random>(seed)) {}
    SceneServices(const SceneServices&) = delete;
    SceneServices& operator=(const SceneServices&) = delete;
    ~SceneServices() {
        scene.reset();
        host_.Restore();
    }

    // Replaces the scene by a fresh, unstarted one (the old one is torn down first).
    engine::Scene& NewScene() {
        scene.reset();
        scene = std::make_unique<engine::Scene>();
        return *scene;
    }
    // Replaces the store, e.g. by one on a real file; the one found at the start comes back at the end.
    void UseStore(std::shared_ptr<engine::KeyValueStore> replacement) {
        store = std::move(replacement);
        host_.Install<engine::KeyValueStore>(store);
    }

    // The host that owns this test's services: more may be handed to it, and go with it.
    engine::Host& host() { return host_; }

    // True when a line of the level contains `part`.
    bool Logged(engine::LogLevel level, const std::string& part) const {
        for (const auto& e : log->Entries()) {
            if (e.level == level && e.line.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    // Owns every service below and puts back what it found, switches too, when the test ends.
    engine::Host host_;
    bool switches_ = (host_.ResetSwitches(), true);

public:
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::shared_ptr<engine::KeyValueStore> store = std::make_shared<engine::KeyValueStore>();
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
    std::shared_ptr<engine::Random> random;
    engine::CameraProjection camera{540, 960};
    // Addresses the game opens, recorded and never opened.
    std::shared_ptr<engine::RecordingAddressOpener> opener = std::make_shared<engine::RecordingAddressOpener>();
    // Sound effects that reached the device, and its pauses.
    std::shared_ptr<engine::RecordingSoundService> sound = std::make_shared<engine::RecordingSoundService>();

private:
    bool installed_ = Install();
    bool Install() {
        host_.Install<engine::Clock>(clock);
        host_.Install<engine::KeyValueStore>(store);
        host_.Install<engine::LogSink>(log);
        host_.Install<engine::Random>(random);
        host_.Install(camera);
        host_.Install<engine::AddressOpener>(opener);
        host_.Install<engine::SoundService>(sound);
        host_.Install<engine::Vibrator>(std::make_shared<engine::Vibrator>());
        host_.Install<engine::Resources>(std::make_shared<engine::Resources>());
        // A scene made elsewhere stays current no longer than this one lives.
        host_.Clear<engine::Scene>();
        host_.Clear<engine::TaskScheduler>();
        host_.Clear<engine::EventSystem>();
        return true;
    }

public:
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
};

}  // namespace enginetest
