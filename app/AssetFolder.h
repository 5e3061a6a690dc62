#pragma once
#include <filesystem>
#include <string>

namespace app {

// Finds the folder of the game's art. An installed crema (PREFIX/bin/crema) reads it from
// PREFIX/share/crema-works/assets, so it runs from anywhere once the source tree is gone; a crema
// in its build tree reads the source tree's. CREMA_ASSETS names another folder and wins.
class AssetFolder {
public:
    struct Found {
        std::string path;
        std::string origin;   // "CREMA_ASSETS", "installed", "source tree" or "missing"
    };

    // The art of an installed program beside `program` (the path of the running executable).
    static std::filesystem::path InstalledBeside(const std::filesystem::path& program);

    // `overrideDir` is CREMA_ASSETS (null or empty when unset); `program` the running executable
    // (empty when unknown); `sourceTree` the folder compiled in.
    static Found Find(const char* overrideDir, const std::filesystem::path& program, const std::string& sourceTree);

    // Find for this process, with one log line naming the folder and where it came from.
    static Found ForThisProgram(const std::string& sourceTree);
};

}  // namespace app
