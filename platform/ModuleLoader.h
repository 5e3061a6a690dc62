#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// A back end that the game loads on first use (a shared module of ours, so that a run that never
// needs it never maps the libraries it pulls in). The module is looked for in the given folders in
// order, loaded once, and never unloaded: objects it made may outlive any one caller.
class ModuleLoader {
public:
    // SearchFolders for the running program and the build compiled in.
    static std::vector<std::string> DefaultFolders();
    // Beside `program`, then in ../lib/crema-works from it (an installed game); then, only for a
    // program inside `buildTree` (one that runs from its build tree), `buildModules`. An installed
    // or copied game never loads a module from a build folder that happens to be on the machine.
    static std::vector<std::string> SearchFolders(const std::filesystem::path& program, const std::string& buildTree,
                                                  const std::string& buildModules);

    // what names the module in the log line ("video module"); entry is its one exported symbol.
    ModuleLoader(std::string what, std::string fileName, std::string entry, std::vector<std::string> folders);

    // The entry point, looked up on the first call only; null when the module cannot be loaded,
    // which is logged once and said by Error().
    void* Entry();
    const std::string& Error() const { return error_; }

private:
    std::string what_;
    std::string fileName_;
    std::string entryName_;
    std::vector<std::string> folders_;
    void* entry_ = nullptr;
    bool tried_ = false;
    std::string error_;
};

}  // namespace platform
