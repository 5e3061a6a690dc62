// The machine's faults at a start (a full disk, a store locked by another program, a read-only
// disk) stop the real program with one line naming the file and the reason, and leave the saves
// byte for byte as they were: none of them is damage, and none may cost the player a level.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "CremaRun.h"
#include "SmallDisk.h"
#include "app/AutoSave.h"
#include "engine/services/Host.h"
#include "engine/services/Log.h"
#include "engine/services/SavePolicy.h"
#include "game/Quillmark/Libs/Saves/Variables/SavedVariable.h"
#include "engine/services/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

class StoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
        disk_ = std::make_unique<apptest::SmallDisk>(folder.path() / "disk", "256k");
        if (!disk_->mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
        fs::create_directories(data);
        engine::KeyValueStore store(store_);
        store.SetInt("Level", 7);
        store.SetFloat("Money", 1234.5f);
        for (int i = 0; i < 40; ++i) store.SetString("Filler" + std::to_string(i), std::string(200, 'x'));
        store.Save();
    }
    apptest::ProgramRun Run(const std::vector<std::string>& args) { return apptest::RunProgram(folder, args); }
    std::string StoreLevel() {
        const apptest::ProgramRun run = Run({"--dump-prefs", "--data-dir", data});
        EXPECT_EQ(run.status, 0) << run.err;
        const size_t at = run.out.find("Level\tint\t");
        return at == std::string::npos ? "" : run.out.substr(at + 10, run.out.find('\n', at) - at - 10);
    }

    apptest::TempFolder folder;
    std::unique_ptr<apptest::SmallDisk> disk_;
    const std::string data = folder / "disk/data";
    const std::string store_ = data + "/prefs.sqlite";
};

TEST_F(StoreFaultTest, AFaultOfTheMachineAtAStartLeavesTheStoreAsItWas) {
    struct Case {
        const char* name;
        std::function<void(apptest::SmallDisk&)> fault, mend;
        const char* reason;
    };
    sqlite3* other = nullptr;
    const Case cases[] = {
        {"FullDisk", [](apptest::SmallDisk& d) { d.Fill(); }, [](apptest::SmallDisk& d) { d.Free(); }, "full"},
        {"LockedByAnotherProgram",
         [&](apptest::SmallDisk&) {
             ASSERT_EQ(sqlite3_open(store_.c_str(), &other), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         [&](apptest::SmallDisk&) {
             sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         },
         "locked"},
        // The file alone read-only, its folder writable: a read-only bind mount of it.
        {"ReadOnlyFile",
         [&](apptest::SmallDisk&) {
             ASSERT_EQ(::mount(store_.c_str(), store_.c_str(), nullptr, MS_BIND, nullptr), 0);
             ASSERT_EQ(::mount(nullptr, store_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
         },
         [&](apptest::SmallDisk&) { ::umount2(store_.c_str(), MNT_DETACH); }, "Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = apptest::TempFolder::Read(store_);
        c.fault(*disk_);
        const apptest::ProgramRun run = Run({"--headless", "--frames", "1", "--data-dir", data});
        c.mend(*disk_);
        EXPECT_EQ(run.status, 1) << run.err;
        // The one error line, naming the file and the reason.
        const size_t line = run.err.find("crema: ");
        ASSERT_NE(line, std::string::npos) << run.err;
        const std::string error = run.err.substr(line, run.err.find('\n', line) - line);
        EXPECT_NE(error.find(store_), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(run.err.find("damaged"), std::string::npos) << run.err;
        EXPECT_EQ(apptest::TempFolder::Read(store_), before);
        for (const auto& e : fs::directory_iterator(data))
            EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
        EXPECT_EQ(StoreLevel(), "7");
    }
}

// A save during play that meets a full disk: one error line, every value kept in memory, and
// the next save writes them once there is room again; nothing is set aside.
TEST_F(StoreFaultTest, ASaveOnAFullDiskKeepsTheValuesForTheNextSave) {
    auto store = std::make_shared<engine::KeyValueStore>(store_);
    const auto previous = engine::KeyValueStore::Install(store);
    auto log = std::make_shared<engine::CapturingLogSink>();
    engine::Log::ScopedSink captured(log);
    app::AutoSave autoSave(5.0);

    disk_->Fill();
    for (int i = 0; i < 200; ++i) store->SetString("More" + std::to_string(i), std::string(400, 'y'));
    store->SetInt("Level", 8);
    EXPECT_FALSE(autoSave.Tick(5.0));
    EXPECT_FALSE(autoSave.Tick(5.0));
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("Level"), 8);
    int errors = 0;
    for (const auto& e : log->Entries()) errors += e.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);

    disk_->Free();
    EXPECT_TRUE(autoSave.Tick(5.0));
    EXPECT_FALSE(store->HasPendingChanges());
    store.reset();
    engine::KeyValueStore::Install(previous);
    EXPECT_EQ(engine::KeyValueStore(store_).GetInt("Level"), 8);
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

// The game's own "save now" (a saved variable, the description's store save) goes through the
// run's policy: on a full disk it neither throws into the game nor loses the value.
TEST_F(StoreFaultTest, TheGamesOwnSaveOnAFullDiskIsTheHostsToRetry) {
    auto store = std::make_shared<engine::KeyValueStore>(store_);
    auto policy = std::make_shared<app::AutoSave>(5.0);
    engine::Host host;
    host.Install<engine::KeyValueStore>(store);
    host.Install<engine::SavePolicy>(policy);
    auto log = std::make_shared<engine::CapturingLogSink>();
    engine::Log::ScopedSink captured(log);

    disk_->Fill();
    for (int i = 0; i < 200; ++i) store->SetString("More" + std::to_string(i), std::string(400, 'y'));
    Quillmark::Saves::Variables::SavedVariable<int32_t> level("Level", 1);
    EXPECT_NO_THROW(level.Value(9));
    EXPECT_NO_THROW(level.Value(10));
    EXPECT_EQ(level.Value(), 10);
    EXPECT_TRUE(store->HasPendingChanges());
    int errors = 0;
    for (const auto& e : log->Entries()) errors += e.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);

    disk_->Free();
    level.Value(11);
    EXPECT_FALSE(store->HasPendingChanges());
    host.Restore();
    store.reset();
    EXPECT_EQ(engine::KeyValueStore(store_).GetInt("Level"), 11);
}

}  // namespace
