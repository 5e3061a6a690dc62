#include "engine/services/Host.h"

#include "engine/services/HostServices.h"

namespace engine {

Host::Host()
    : found_{HostServices::DataFolder(), HostServices::NetworkReachable(), HostServices::SoundPaused(),
             HostServices::DeveloperMode(), HostServices::PackageIdentifier()} {}

void Host::ResetSwitches() {
    HostServices::SetNetworkReachable(true);
    HostServices::SetSoundPaused(false);
    HostServices::SetDeveloperMode(false);
}

void Host::Restore() {
    if (restored_) return;
    restored_ = true;
    while (!slots_.empty()) {
        // Taken out first: what it puts back may be the last owner of a service that logs as it goes.
        const std::function<void()> putBack = std::move(slots_.back().putBack);
        slots_.pop_back();
        putBack();
    }
    HostServices::SetDataFolder(found_.dataFolder);
    HostServices::SetNetworkReachable(found_.network);
    HostServices::SetSoundPaused(found_.soundPaused);
    HostServices::SetDeveloperMode(found_.developer);
    HostServices::SetPackageIdentifier(found_.package);
}

}  // namespace engine
