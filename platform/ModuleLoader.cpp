/*
 * Finds a shared module by trying the folders in order and remembers the outcome, good or bad.
 * Only the first Entry searches; later calls return the same pointer or null.
 */
#include "platform/ModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>

#include "engine/services/Log.h"

namespace platform {

std::vector<std::string> ModuleLoader::DefaultFolders() {
    std::vector<std::string> folders;
    std::error_code ec;
    // This link names the running program, so the folders do not depend on the working directory.
    // If it cannot be read, both are left out.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        folders.push_back(self.parent_path().string());
        folders.push_back((self.parent_path().parent_path() / "lib" / "crema-works").string());
    }
#ifdef CREMA_MODULE_DIR
    folders.push_back(CREMA_MODULE_DIR);
#endif
    return folders;
}

ModuleLoader::ModuleLoader(std::string what, std::string fileName, std::string entry, std::vector<std::string> folders)
    : what_(std::move(what)), fileName_(std::move(fileName)), entryName_(std::move(entry)), folders_(std::move(folders)) {}

void* ModuleLoader::Entry() {
    if (tried_) return entry_;
    tried_ = true;
    std::string tried;
    for (const std::string& folder : folders_) {
        const std::string file = folder + "/" + fileName_;
        if (!std::filesystem::exists(file)) continue;
        // RTLD_NOW makes a missing symbol fail here, where the next folder can still be tried, not
        // at a later call. RTLD_LOCAL keeps the module's symbols from resolving those of libraries
        // loaded later.
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            tried += std::string(" ") + dlerror();
            continue;
        }
        entry_ = dlsym(module, entryName_.c_str());
        if (entry_) return entry_;
        tried += " " + file + " has no entry point";
    }
    // An empty list means that no folder held the file; otherwise it gives the reason for each one
    // that failed.
    error_ = "the " + what_ + " " + fileName_ + " cannot be loaded" +
             (tried.empty() ? std::string(" (not found)") : ":" + tried);
    engine::Log::Warning(error_);
    return nullptr;
}

}  // namespace platform
