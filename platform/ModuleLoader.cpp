/*
 * Finds a shared module in a list of folders and hands out its entry point. The folders are
 * derived from the running program's own path, plus the build's module folder when the program
 * lies in the build tree. Entry searches them in order: an absent file is passed over, while one
 * that does not load or lacks the symbol adds its reason to the error and the search goes on. The
 * outcome, found or not, is kept for later calls.
 */
#include "platform/ModuleLoader.h"

#include <filesystem>

#include "engine/services/Log.h"
#include "platform/SharedLibrary.h"

namespace platform {

namespace {

// Whether `path` lies inside `folder`, name by name ("/b/build2" is not inside "/b/build").
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // Normalising works on the text alone and resolves no links, so both paths should come with
    // theirs resolved.
    const std::filesystem::path p = path.lexically_normal();
    std::filesystem::path f = folder.lexically_normal();
    // "/b/build/" ends in an empty name that would match nothing in the path, so it is cut to
    // "/b/build". The root "/" has no relative part and stays as it is.
    if (!f.has_filename() && f.has_relative_path()) f = f.parent_path();   // a trailing "/"
    // With no names to compare, the loop would accept any path.
    if (f.empty()) return false;
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (pi == p.end() || *pi != *fi) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> ModuleLoader::SearchFolders(const std::filesystem::path& program, const std::string& buildTree,
                                                     const std::string& buildModules) {
    std::vector<std::string> folders;
    if (!program.empty()) {
        folders.push_back(program.parent_path().string());
        // For /usr/bin/game the folders are /usr/bin and then /usr/lib/crema-works.
        folders.push_back((program.parent_path().parent_path() / "lib" / "crema-works").string());
        const bool inBuild = !buildModules.empty() && program.is_absolute() && Inside(program, buildTree);
        // When the modules are built beside the program, their folder is already first and is not
        // searched twice.
        if (inBuild && buildModules != folders.front()) folders.push_back(buildModules);
    }
    return folders;
}

std::vector<std::string> ModuleLoader::DefaultFolders() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable link leaves the path empty, and SearchFolders then returns no folders at all.
    if (ec) self.clear();
#if defined(CREMA_BUILD_DIR) && defined(CREMA_MODULE_DIR)
    // The program's path has its links resolved; the build folder may have been named through one.
    std::filesystem::path build = std::filesystem::weakly_canonical(CREMA_BUILD_DIR, ec);
    // If it cannot be resolved, the build folder is compared as it was configured.
    if (ec) build = CREMA_BUILD_DIR;
    return SearchFolders(self, build.string(), CREMA_MODULE_DIR);
#else
    return SearchFolders(self, "", "");
#endif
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
        const SharedLibrary module(file);
        if (!module.Loaded()) {
            tried += " " + module.Error();
            continue;
        }
        entry_ = module.Symbol(entryName_.c_str());
        if (entry_) return entry_;
        tried += " " + file + " has no entry point";
    }
    // tried is still empty only when no folder held the file; otherwise it lists the reason for
    // each file that was tried.
    error_ = "the " + what_ + " " + fileName_ + " cannot be loaded" +
             (tried.empty() ? std::string(" (not found)") : ":" + tried);
    engine::Log::Warning(error_);
    return nullptr;
}

}  // namespace platform
