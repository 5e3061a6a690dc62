#include "app/AutoSave.h"

#include "engine/services/KeyValueStore.h"

namespace app {

void AutoSave::Tick(double seconds) {
    sinceSave_ += seconds;
    if (sinceSave_ < interval_) return;
    engine::KeyValueStore& store = engine::KeyValueStore::Current();
    if (!store.HasPendingChanges()) return;
    store.Save();
    sinceSave_ = 0;
}

}  // namespace app
