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
    ~SceneServices() { scene.reset(); }

    // Replaces the scene by a fresh, unstarted one (the old one is torn down first).
    engine::Scene& NewScene() {
        scene.reset();
        scene = std::make_unique<engine::Scene>();
        return *scene;
    }
    // Replaces the store, e.g. by one on a real file; the one found at the start comes back at the end.
    void UseStore(std::shared_ptr<engine::KeyValueStore> replacement) {
        store = std::move(replacement);
        engine::KeyValueStore::Install(store);
    }

    // True when a line of the level contains `part`.
    bool Logged(engine::LogLevel level, const std::string& part) const {
        for (const auto& e : log->Entries()) {
            if (e.level == level && e.line.find(part) != std::string::npos) return true;
        }
        return false;
    }

private:
    // The host's switches, as found and as a test starts them.
    struct HostSwitches {
        std::string dataFolder = engine::HostServices::DataFolder();
        bool network = engine::HostServices::NetworkReachable();
        bool soundPaused = engine::HostServices::SoundPaused();
        bool developer = engine::HostServices::DeveloperMode();
        std::string package = engine::HostServices::PackageIdentifier();
        HostSwitches() {
            engine::HostServices::SetNetworkReachable(true);
            engine::HostServices::SetSoundPaused(false);
            engine::HostServices::SetDeveloperMode(false);
        }
        ~HostSwitches() {
            engine::HostServices::SetDataFolder(dataFolder);
            engine::HostServices::SetNetworkReachable(network);
            engine::HostServices::SetSoundPaused(soundPaused);
            engine::HostServices::SetDeveloperMode(developer);
            engine::HostServices::SetPackageIdentifier(package);
        }
    };
    HostSwitches hostSwitches_;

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
    engine::ServiceSlot<engine::Clock>::Scoped clockScope_{clock};
    engine::ServiceSlot<engine::KeyValueStore>::Scoped storeScope_{store};
    engine::Log::ScopedSink logScope_{log};
    engine::ServiceSlot<engine::Random>::Scoped randomScope_{random};
    engine::ServiceSlot<engine::CameraProjection>::Scoped cameraScope_{camera};
    engine::ServiceSlot<engine::AddressOpener>::Scoped openerScope_{opener};
    engine::ServiceSlot<engine::SoundService>::Scoped soundScope_{sound};
    engine::ServiceSlot<engine::Vibrator>::Scoped vibratorScope_{std::make_shared<engine::Vibrator>()};
    engine::ServiceSlot<engine::Resources>::Scoped resourcesScope_{std::make_shared<engine::Resources>()};
    // A scene made elsewhere stays current no longer than this one lives.
    engine::ServiceSlot<engine::Scene>::Scoped sceneScope_{nullptr};
    engine::ServiceSlot<engine::TaskScheduler>::Scoped tasksScope_{nullptr};
    engine::ServiceSlot<engine::EventSystem>::Scoped eventsScope_{nullptr};

public:
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
};

}  // namespace enginetest
