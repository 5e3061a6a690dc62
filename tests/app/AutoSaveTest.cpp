/*
 * Feeds app::AutoSave made-up frame times and watches the installed store's pending changes to see
 * when it saves.
 */
#include "app/AutoSave.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/services/KeyValueStore.h"

namespace {

using engine::KeyValueStore;

// An in-memory store: Save clears its pending changes, which is what the test watches.
class AutoSaveTest : public ::testing::Test {
protected:
    void SetUp() override { previous = KeyValueStore::Install(store); }
    // Puts back the store that was installed before, so later tests do not get this one.
    void TearDown() override { KeyValueStore::Install(previous); }

    std::shared_ptr<KeyValueStore> store = std::make_shared<KeyValueStore>();
    std::shared_ptr<KeyValueStore> previous;
    app::AutoSave autoSave{5.0};
};

TEST_F(AutoSaveTest, SavesOnceTheIntervalHasPassedWhileSomethingChanged) {
    store->SetFloat("Money", 1);
    // 299 frames are about 4.98 s, just short of the 5 s interval.
    for (int frame = 0; frame < 299; ++frame) autoSave.Tick(1.0 / 60);
    EXPECT_TRUE(store->HasPendingChanges());
    autoSave.Tick(1.0 / 60);   // 5 s of play
    EXPECT_FALSE(store->HasPendingChanges());

    // The next interval counts from that save.
    store->SetFloat("Money", 2);
    autoSave.Tick(4.9);
    EXPECT_TRUE(store->HasPendingChanges());
    autoSave.Tick(0.1);
    EXPECT_FALSE(store->HasPendingChanges());
}

TEST_F(AutoSaveTest, AChangeAfterAQuietSpellIsSavedAtTheNextFrame) {
    autoSave.Tick(30);   // nothing to save
    store->SetInt("Level", 2);
    // One frame is far below 5 s; the save comes because the quiet 30 s already count towards the
    // interval.
    autoSave.Tick(1.0 / 60);
    EXPECT_FALSE(store->HasPendingChanges());
}

TEST_F(AutoSaveTest, ASaveElsewhereStartsTheIntervalAgain) {
    autoSave.Tick(4);
    // Without this restart the next Tick would reach 4 + 4 = 8 s and save; with it, 4 s is too
    // early and 4 + 1 = 5 s saves.
    autoSave.Saved();
    store->SetInt("Level", 2);
    autoSave.Tick(4);
    EXPECT_TRUE(store->HasPendingChanges());
    autoSave.Tick(1);
    EXPECT_FALSE(store->HasPendingChanges());
}

}  // namespace
