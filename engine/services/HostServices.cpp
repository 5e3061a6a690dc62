/*
 * Holds the host's settings for the whole process. The two strings share one mutex and are handed
 * out as copies, so a caller's value stays intact when another thread sets a new one; the three
 * switches are independent atomics. Changing the sound pause is the one setter that also notifies
 * a service.
 */
#include "engine/services/HostServices.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "engine/services/ServiceSlot.h"
#include "engine/services/SoundService.h"

namespace engine {

namespace {

std::mutex& FolderMutex() {
    static std::mutex m;
    return m;
}

// Worked out on first use, which happens with FolderMutex held; DefaultDataFolder must therefore
// never take that lock. Callers hold the mutex for as long as they use the reference.
std::string& FolderSlot() {
    static std::string folder = HostServices::DefaultDataFolder();
    return folder;
}

// "/data//" becomes "/data", while "/" stays whole because the last character is never removed.
std::string StripTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string& PackageSlot() {
    static std::string identifier = "com.cremaworks.coffeefactory";
    return identifier;
}

std::atomic<bool> networkReachable{true};
std::atomic<bool> soundPaused{false};
std::atomic<bool> developerMode{false};

}  // namespace

std::string HostServices::DataFolder() {
    std::lock_guard lock(FolderMutex());
    return FolderSlot();
}

void HostServices::SetDataFolder(std::string path) {
    std::lock_guard lock(FolderMutex());
    FolderSlot() = StripTrailingSeparators(std::move(path));
}

std::string HostServices::DefaultDataFolder() {
    // The XDG rules: a relative XDG_DATA_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return StripTrailingSeparators(xdg) + "/crema-works";
    std::string home;
    // An unset or empty HOME falls through to the user's entry in the password database.
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    home = StripTrailingSeparators(home);
    // The suffix below brings its own slash, so a root home would otherwise give
    // "//.local/share/crema-works".
    if (home == "/") home.clear();
    return home + "/.local/share/crema-works";
}

bool HostServices::NetworkReachable() { return networkReachable.load(); }
void HostServices::SetNetworkReachable(bool reachable) { networkReachable.store(reachable); }

bool HostServices::SoundPaused() { return soundPaused.load(); }
void HostServices::SetSoundPaused(bool paused) {
    // Stored before Refresh, so a service that reads the flag there gets the new value.
    soundPaused.store(paused);
    // Only an installed service hears of it: a new one reads the flag when installed.
    if (SoundService* sound = ServiceSlot<SoundService>::Get()) sound->Refresh();
}

std::string HostServices::PackageIdentifier() {
    std::lock_guard lock(FolderMutex());
    return PackageSlot();
}

void HostServices::SetPackageIdentifier(std::string identifier) {
    std::lock_guard lock(FolderMutex());
    PackageSlot() = std::move(identifier);
}

bool HostServices::DeveloperMode() { return developerMode.load(); }
void HostServices::SetDeveloperMode(bool on) { developerMode.store(on); }

}  // namespace engine
