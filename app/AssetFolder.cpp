/*
 * Settles which art folder the program reads: the environment's override first, then the folder
 * installed with the executable, then the source tree, with the outcome logged. When none is found
 * the source tree's path is still returned, marked missing, so the caller gets a path either way.
 */
#include "app/AssetFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/services/Log.h"

namespace app {

namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& p) {
    // With the error code, a path that cannot be examined counts as no folder instead of throwing.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

}  // namespace

fs::path AssetFolder::InstalledBeside(const fs::path& program) {
    return program.parent_path().parent_path() / "share" / "crema-works" / "assets";
}

AssetFolder::Found AssetFolder::Find(const char* overrideDir, const fs::path& program, const std::string& sourceTree) {
    // Taken unchecked, so a mistyped override does not fall back to other art; ForThisProgram
    // warns about it.
    if (overrideDir && *overrideDir) return {overrideDir, "CREMA_ASSETS"};
    if (!program.empty()) {
        const fs::path installed = InstalledBeside(program);
        if (IsFolder(installed)) return {installed.lexically_normal().string(), "installed"};
    }
    if (IsFolder(sourceTree)) return {sourceTree, "source tree"};
    return {sourceTree, "missing"};
}

AssetFolder::Found AssetFolder::ForThisProgram(const std::string& sourceTree) {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) program.clear();
    const Found found = Find(std::getenv("CREMA_ASSETS"), program, sourceTree);
    if (found.origin == "missing") {
        engine::Log::Warning("art not found: neither " + InstalledBeside(program).string() + " nor " + sourceTree +
                             " is a folder (CREMA_ASSETS names another)");
    } else if (!IsFolder(found.path)) {
        engine::Log::Warning("art from " + found.path + " (" + found.origin + "), which is not a folder");
    } else {
        engine::Log::Info("art from " + found.path + " (" + found.origin + ")");
    }
    return found;
}

}  // namespace app
