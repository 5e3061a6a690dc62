#include "app/AutoSave.h"

#include <stdexcept>
#include <string>

#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"

namespace app {

bool AutoSave::Tick(double seconds) {
    sinceSave_ += seconds;
    // Frame times summed in floating point fall a hair short: 300 frames of 1/60 s are 5 s.
    if (sinceSave_ < interval_ - 1e-9) return false;
    if (!engine::KeyValueStore::Current().HasPendingChanges()) return false;
    return Commit();
}

bool AutoSave::Commit() {
    // A failure waits for the next interval as a success does, so a full disk is not hammered.
    sinceSave_ = 0;
    try {
        engine::KeyValueStore::Current().Save();
    } catch (const std::runtime_error& e) {
        if (!failing_) engine::Log::Error(std::string(e.what()) + "; the game keeps its progress and tries again");
        failing_ = true;
        return false;
    }
    if (failing_) engine::Log::Info("the store is saved again");
    failing_ = false;
    if (committed) committed();
    return true;
}

}  // namespace app
