#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/services/SaveTransfer.h"

namespace app {

// The page's save export and import: the archive of SaveArchive goes out as a download and comes
// in through the page's file picker. A picked archive is checked completely at once (a refused
// one touches nothing); one that passes waits in the data folder, the page reloads, and the next
// start puts it in place before the game opens its saves, as --import-save does with the game not
// running, so nothing of the running game can write over it.
class WebSaveTransfer : public engine::SaveTransfer {
public:
    static constexpr const char* PendingName = "import-pending.json";
    static constexpr const char* Refused = "Not imported: not a save of this game";

    // commit makes the running game's saves current before an export.
    WebSaveTransfer(std::string dataFolder, std::function<void()> commit);

    void Export(Done done) override;
    void Import(Done done) override;

    // The page's answer to Import: the picked file, copied to path. "" when it passed and waits
    // for the reload; else the reason it was refused (told to the game and logged).
    std::string Picked(const std::string& path);

    // At a start, before the game opens the folder: puts a waiting import in place. Returns whether
    // one was there (and the folder changed, unless the import failed, which it logs).
    static bool ImportPending(const std::string& dataFolder, int64_t localTicks);

private:
    std::string folder_;
    std::function<void()> commit_;
    Done importDone_;
};

}  // namespace app
