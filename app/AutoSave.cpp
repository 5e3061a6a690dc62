#include "app/AutoSave.h"

#include "engine/services/KeyValueStore.h"

namespace app {

void AutoSave::Tick(double seconds) {
    sinceSave_ += seconds;
    // Frame times summed in floating point fall a hair short: 300 frames of 1/60 s are 5 s.
    if (sinceSave_ < interval_ - 1e-9) return;
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    if (!store.HasPendingChanges()) return;
    store.Save();
    sinceSave_ = 0;
}

}  // namespace app
