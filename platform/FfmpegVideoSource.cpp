#include "platform/FfmpegVideoSource.h"

#include <dlfcn.h>

#include <filesystem>

#include "engine/services/Log.h"

namespace platform {

std::vector<std::string> FfmpegVideoSource::DefaultModuleFolders() {
    std::vector<std::string> folders;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        folders.push_back(self.parent_path().string());
        folders.push_back((self.parent_path().parent_path() / "lib" / "crema-works").string());
    }
#ifdef CREMA_VIDEO_MODULE_DIR
    folders.push_back(CREMA_VIDEO_MODULE_DIR);
#endif
    return folders;
}

FfmpegVideoSource::FfmpegVideoSource(std::vector<std::string> moduleFolders) : folders_(std::move(moduleFolders)) {}

std::unique_ptr<engine::VideoDecoder> FfmpegVideoSource::Open(const std::string& path, std::string& error) {
    if (!Load(error)) return nullptr;
    char reason[256] = {};
    std::unique_ptr<engine::VideoDecoder> decoder(open_(path.c_str(), reason, sizeof reason));
    if (!decoder) error = reason;
    return decoder;
}

bool FfmpegVideoSource::Load(std::string& error) {
    if (!tried_) {
        tried_ = true;
        std::string tried;
        for (const std::string& folder : folders_) {
            const std::string file = folder + "/" + kCremaVideoModuleName;
            if (!std::filesystem::exists(file)) continue;
            // Never unloaded: decoders it made may outlive any one caller.
            void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                tried += std::string(" ") + dlerror();
                continue;
            }
            open_ = reinterpret_cast<CremaOpenVideoFn>(dlsym(module, kCremaOpenVideoSymbol));
            if (open_) break;
            tried += " " + file + " has no entry point";
        }
        if (!open_) {
            loadError_ = "the video module " + std::string(kCremaVideoModuleName) + " cannot be loaded" +
                         (tried.empty() ? std::string(" (not found)") : ":" + tried);
            engine::Log::Warning(loadError_);
        }
    }
    if (!open_) error = loadError_;
    return open_ != nullptr;
}

}  // namespace platform
