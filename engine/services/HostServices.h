#pragma once
#include <string>

namespace engine {

// Small facts and switches of the host that the game reads: data folder, network reachability,
// sound pause, package identifier, developer mode.
class HostServices {
public:
    // The app's persistent private data folder (no trailing separator), a copy: another thread may set it.
    static std::string DataFolder();
    static void SetDataFolder(std::string path);
    // $XDG_DATA_HOME/crema-works, or ~/.local/share/crema-works.
    static std::string DefaultDataFolder();

    static bool NetworkReachable();
    static void SetNetworkReachable(bool reachable);

    // All of the host's sound paused (AudioListener-style); the installed SoundService follows it.
    static bool SoundPaused();
    static void SetSoundPaused(bool paused);

    // The app's package identifier, as the store knows it (the rate prompt's store link).
    static std::string PackageIdentifier();
    static void SetPackageIdentifier(std::string identifier);

    // "Inside the development editor": off in the game.
    static bool DeveloperMode();
    static void SetDeveloperMode(bool on);
};

}  // namespace engine
