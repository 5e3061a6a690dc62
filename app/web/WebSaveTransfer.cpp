#include "app/web/WebSaveTransfer.h"

#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "app/SaveArchive.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/Log.h"

namespace app {

namespace fs = std::filesystem;

WebSaveTransfer::WebSaveTransfer(std::string dataFolder, std::function<void()> commit)
    : folder_(std::move(dataFolder)), commit_(std::move(commit)) {}

void WebSaveTransfer::Export(Done done) {
    if (commit_) commit_();
    const std::string file = "/tmp/crema-export.json";
    std::string error;
    if (!SaveArchive::Write(folder_, file, error)) {
        engine::Log::Error("cannot export the saves: " + error);
        if (done) done(false, "Export failed");
        return;
    }
    engine::Log::Info("save exported");
    // The page hands the file to the browser as a download and removes it.
    EM_ASM({ Module.cremaDownloadSave(UTF8ToString($0), "crema-works-save.json"); }, file.c_str());
    if (done) done(true, "");
}

void WebSaveTransfer::Import(Done done) {
    importDone_ = std::move(done);
    // Files larger than an archive may be are cut there: the check refuses them without reading on.
    EM_ASM({ Module.cremaPickSave($0, $1); }, this, static_cast<double>(SaveArchive::MaxBytes + 1));
}

std::string WebSaveTransfer::Picked(const std::string& path) {
    std::string reason;
    bool ok = SaveArchive::Check(path, reason);
    if (ok) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        ok = engine::AtomicFile::TryWrite((fs::path(folder_) / PendingName).string(), text.str(), reason);
    }
    std::error_code ec;
    fs::remove(path, ec);
    if (ok) {
        engine::Log::Info("save import checked; it goes in place at the reload");
        return "";
    }
    engine::Log::Warning("save import refused: " + reason);
    if (importDone_) importDone_(false, Refused);
    return reason;
}

bool WebSaveTransfer::ImportPending(const std::string& dataFolder, int64_t localTicks) {
    const fs::path pending = fs::path(dataFolder) / PendingName;
    std::error_code ec;
    if (!fs::exists(pending, ec)) return false;
    // Its own exit status and lines, as on the desktop; either way it is done with.
    if (SaveArchive::Import(dataFolder, pending.string(), localTicks) != 0)
        engine::Log::Error("the save import could not be put in place; the saves are as they were");
    fs::remove(pending, ec);
    return true;
}

}  // namespace app
