// The real crema program on real files: the backups each start makes of the store and the factory
// file, the way back from a damaged save, and --list-backups / --restore-backup.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CremaRun.h"
#include "app/DataFolderLock.h"
#include "engine/services/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

const std::string Open = "Canvas/Floor/Viewport/Content/Stage1/Open/";
const std::string DefaultFactoryStart = R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":1,)";

using Prefs = std::map<std::string, std::string>;

class BackupsTest : public ::testing::Test {
protected:
    // Runs crema to its end; returns its exit status, with its stdout in out and stderr in err.
    int Crema(const std::vector<std::string>& args) {
        apptest::ProgramRun run = apptest::RunProgram(folder, args);
        out = run.out;
        err = run.err;
        return run.status;
    }
    // A headless start of the game on the data folder, tapping one upgrade button at frame 5 when
    // given one; the clock is fixed, so backup names are known.
    void Start(const std::string& upgrade = "", const std::string& clock = "2026-01-01T12:00:00") {
        std::vector<std::string> args = {"--headless", "--seed", "7", "--clock", clock, "--data-dir", data, "--frames", "7"};
        if (!upgrade.empty()) {
            args.push_back("--input");
            args.push_back(folder.Write("up.txt", "5 tap " + Open + upgrade + "\n"));
        }
        ASSERT_EQ(Crema(args), 0) << err;
    }
    // A store with money enough for every upgrade, as a player's a while into the game.
    void RichStore() {
        fs::create_directories(data);
        engine::KeyValueStore store(data + "/prefs.sqlite");
        store.SetFloat("Money", 1e6f);
        store.SetInt("Level", 1);
        store.Save();
    }
    // Five starts that each buy an upgrade: backups 1..5 (newest first) hold the saves as starts
    // 5..1 left them, each different; the first start's own backup (a store alone) is gone.
    void History() {
        RichStore();
        for (const char* up : {"RevenueUp", "ProductionUp", "ConveyorUp", "ReloadUp", "RevenueUp", "ProductionUp"}) Start(up);
    }
    // Backup folders, newest first, as --list-backups numbers them.
    std::vector<fs::path> Listed() {
        EXPECT_EQ(Crema({"--list-backups", "--data-dir", data}), 0) << err;
        std::vector<fs::path> list;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) list.push_back(fs::path(data) / "backups" / Field(line, 1));
        return list;
    }
    static std::string Field(const std::string& line, int index) {
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i <= index; ++i) std::getline(fields, field, '\t');
        return field;
    }
    // Every key of a store file, read from a copy so the file itself is not touched.
    Prefs Read(const fs::path& file) {
        const std::string copy = folder / "read.sqlite";
        fs::remove(copy);
        fs::copy_file(file, copy);
        Prefs prefs;
        for (const auto& e : engine::KeyValueStore(copy).Entries()) prefs[e.key] = e.text;
        return prefs;
    }
    // The progress in a store: what a start rewrites (the last play, the sound, the statistics) left out.
    Prefs Progress(const fs::path& file) {
        Prefs prefs = Read(file);
        for (auto it = prefs.begin(); it != prefs.end();)
            it = it->first == "LastPlay" || it->first == "Sound" || it->first.starts_with("Stats.") ? prefs.erase(it) : ++it;
        return prefs;
    }
    std::string Factory(const fs::path& file) { return apptest::TempFolder::Read(file.string()); }
    std::vector<std::string> Aside(const std::string& prefix) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().starts_with(prefix)) names.push_back(e.path().string());
        return names;
    }

    apptest::TempFolder folder;
    const std::string data = folder / "data";
    std::string out, err;
};

void CutShort(const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }
void Garbage(const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a database, not JSON"; }

TEST_F(BackupsTest, EachStartKeepsTheNewestFiveBackups) {
    Start();
    EXPECT_FALSE(fs::exists(data + "/backups")) << "a first run has nothing to back up";
    // A backup cut off by a crash is left unfinished in its temporary folder: never listed, removed.
    fs::create_directories(data + "/backups/.incomplete");
    folder.Write("data/backups/.incomplete/CoffeeFactory", DefaultFactoryStart);
    // The clock may stand still (--clock runs) or be put back: each start still sorts after the last.
    struct Step {
        const char* clock;
        const char* name;
    };
    const std::vector<Step> steps = {{"2026-01-01T12:00:00", "20260101T120000-1"}, {"2026-01-01T12:00:00", "20260101T120000-2"},
                                     {"2026-01-01T13:00:00", "20260101T130000-1"}, {"2026-01-01T11:00:00", "20260101T130000-2"},
                                     {"2026-01-02T09:30:05", "20260102T093005-1"}, {"2026-01-02T09:30:05", "20260102T093005-2"}};
    std::vector<std::string> made;
    for (const Step& s : steps) {
        Start("", s.clock);
        made.insert(made.begin(), s.name);
        std::vector<std::string> names;
        for (const auto& p : Listed()) names.push_back(p.filename().string());
        const std::vector<std::string> newestFive(made.begin(), made.begin() + std::min<size_t>(made.size(), 5));
        EXPECT_EQ(names, newestFive) << "after the start at " << s.clock;
    }
    EXPECT_FALSE(fs::exists(data + "/backups/.incomplete"));
    EXPECT_FALSE(fs::exists(data + "/backups/20260101T120000-1"));
}

// Nothing written at a start comes before its backup: it equals the saves as the run before left them.
TEST_F(BackupsTest, AStartsBackupHoldsTheSavesAsTheRunBeforeLeftThem) {
    RichStore();
    Start("RevenueUp");
    const std::string factory = Factory(data + "/CoffeeFactory");
    const Prefs prefs = Read(data + "/prefs.sqlite");
    ASSERT_NE(factory.find(R"("revenueLevel":2)"), std::string::npos) << factory;

    Start("ProductionUp");
    const fs::path newest = Listed().at(0);
    EXPECT_EQ(Factory(newest / "CoffeeFactory"), factory);
    EXPECT_EQ(Read(newest / "prefs.sqlite"), prefs);
    // The second run did write both: the backup is no copy taken at its end.
    EXPECT_NE(Factory(data + "/CoffeeFactory"), factory);
    EXPECT_NE(Read(data + "/prefs.sqlite"), prefs);
}

// Damaged saves at a start: each is kept aside as before. The store comes back from the newest
// backup whose copy loads, and the factory with it, from the record that store committed, so the
// pair is one that was saved together; from nothing only when no backup loads.
TEST_F(BackupsTest, DamagedSavesStartFromTheNewestBackupThatLoads) {
    History();
    const fs::path history = folder / "history";
    fs::copy(data, history, fs::copy_options::recursive);
    struct Case {
        const char* name;
        std::function<void(const std::vector<fs::path>& backups)> damageBackups;
        int store, factory;   // the backup (from 1, newest first) each should come from; 0: fresh
        bool factoryFromStore;   // the factory is the restored store's committed record
    };
    const std::vector<Case> cases = {
        {"both from the last backup", [](const auto&) {}, 1, 1, true},
        {"a damaged backup is skipped for an older one",
         [](const auto& b) {
             CutShort(b[0] / "prefs.sqlite");
             CutShort(b[0] / "CoffeeFactory");
             Garbage(b[1] / "CoffeeFactory");
         },
         2, 2, true},
        {"no backup loads",
         [](const auto& b) {
             for (const auto& backup : b) {
                 Garbage(backup / "prefs.sqlite");
                 fs::remove(backup / "CoffeeFactory");
             }
         },
         0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::copy(history, data, fs::copy_options::recursive);
        const std::vector<fs::path> backups = Listed();
        ASSERT_EQ(backups.size(), 5u);
        std::map<int, Prefs> storeOf;
        std::map<int, std::string> factoryOf;
        for (int i = 1; i <= 5; ++i) {
            storeOf[i] = Progress(backups[i - 1] / "prefs.sqlite");
            factoryOf[i] = Factory(backups[i - 1] / "CoffeeFactory");
        }
        c.damageBackups(backups);
        // The factory cut short by hand, the store overwritten.
        CutShort(data + "/CoffeeFactory");
        const std::string cut = Factory(data + "/CoffeeFactory");
        Garbage(data + "/prefs.sqlite");

        ASSERT_EQ(Crema({"--headless", "--seed", "7", "--clock", "2026-01-01T12:00:00", "--data-dir", data, "--frames", "0"}), 0) << err;

        auto from = [&](int index, const char* file) {
            return "starting from backups/" + backups[index - 1].filename().string() + "/" + file;
        };
        if (c.store) {
            EXPECT_NE(err.find(from(c.store, "prefs.sqlite")), std::string::npos) << err;
            EXPECT_EQ(Progress(data + "/prefs.sqlite"), storeOf[c.store]);
        } else {
            EXPECT_NE(err.find("starting a fresh store"), std::string::npos) << err;
            EXPECT_EQ(Progress(data + "/prefs.sqlite"), (Prefs{{"Level", "1"}, {"Money", "0"}}));
        }
        if (c.factory) {
            if (c.factoryFromStore)
                EXPECT_NE(err.find("CoffeeFactory restored from the store's last commit"), std::string::npos) << err;
            else
                EXPECT_NE(err.find(from(c.factory, "CoffeeFactory")), std::string::npos) << err;
            EXPECT_EQ(Factory(data + "/CoffeeFactory"), factoryOf[c.factory]);
        } else {
            EXPECT_NE(err.find("starting from the default factory"), std::string::npos) << err;
            EXPECT_EQ(Factory(data + "/CoffeeFactory"), "");
        }
        const auto keptStore = Aside("prefs.sqlite.damaged-"), keptFactory = Aside("CoffeeFactory.unreadable-");
        ASSERT_EQ(keptStore.size(), 1u);
        ASSERT_EQ(keptFactory.size(), 1u);
        EXPECT_EQ(Factory(keptStore[0]), "not a database, not JSON");
        EXPECT_EQ(Factory(keptFactory[0]), cut);
    }
}

TEST_F(BackupsTest, ListShowsEachBackupWithItsSavesSizesAndWhetherTheyLoad) {
    RichStore();
    Start("RevenueUp");
    Start("ProductionUp");
    CutShort(Listed().at(0) / "CoffeeFactory");
    ASSERT_EQ(Crema({"--list-backups", "--data-dir", data}), 0) << err;
    std::vector<std::string> lines;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u) << out;
    const fs::path newest = fs::path(data) / "backups" / "20260101T120000-2";
    auto size = [&](const char* file) { return std::to_string(fs::file_size(newest / file)); };
    EXPECT_EQ(Field(lines[0], 0), "1");
    EXPECT_EQ(Field(lines[0], 1), "20260101T120000-2");
    EXPECT_EQ(Field(lines[0], 2), "prefs.sqlite " + size("prefs.sqlite") + " bytes, loads");
    EXPECT_TRUE(Field(lines[0], 3).starts_with("CoffeeFactory " + size("CoffeeFactory") + " bytes, does not load (")) << lines[0];
    // The first run's backup: the store the test wrote, and no factory file yet.
    EXPECT_TRUE(lines[1].starts_with("2\t20260101T120000-1\tprefs.sqlite ")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(" bytes, loads\tCoffeeFactory missing")) << lines[1];
}

// A restore puts the backup's saves in place; the saves before it become backup 1, so restoring
// that undoes it. The oldest of five kept can be restored: the backup made first does not push it out.
TEST_F(BackupsTest, RestorePutsABackupBackAndCanBeUndone) {
    History();
    std::vector<fs::path> before = Listed();
    ASSERT_EQ(before.size(), 5u);
    const Prefs oldestStore = Read(before[4] / "prefs.sqlite");
    const std::string oldestFactory = Factory(before[4] / "CoffeeFactory");
    const Prefs currentStore = Read(data + "/prefs.sqlite");
    const std::string currentFactory = Factory(data + "/CoffeeFactory");
    ASSERT_NE(oldestFactory, currentFactory);

    ASSERT_EQ(Crema({"--restore-backup", "5", "--data-dir", data, "--clock", "2026-01-01T12:00:00"}), 0) << err;
    EXPECT_EQ(Read(data + "/prefs.sqlite"), oldestStore);
    EXPECT_EQ(Factory(data + "/CoffeeFactory"), oldestFactory);
    EXPECT_NE(out.find("backup 5 (" + before[4].filename().string() + ")"), std::string::npos) << out;
    const std::vector<fs::path> after = Listed();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[4], before[4]);
    EXPECT_EQ(Read(after[0] / "prefs.sqlite"), currentStore);

    ASSERT_EQ(Crema({"--restore-backup", "1", "--data-dir", data}), 0) << err;
    EXPECT_EQ(Read(data + "/prefs.sqlite"), currentStore);
    EXPECT_EQ(Factory(data + "/CoffeeFactory"), currentFactory);
}

TEST_F(BackupsTest, ARestoreThatCannotBeDoneChangesNothing) {
    RichStore();
    Start("RevenueUp");
    Start("ProductionUp");
    const std::string factory = Factory(data + "/CoffeeFactory");
    const Prefs prefs = Read(data + "/prefs.sqlite");
    struct Case {
        std::vector<std::string> args;
        bool lockHeld;
        int status;
        const char* said;
    };
    const std::vector<Case> cases = {
        {{"--restore-backup", "3"}, false, 2, "there is no backup 3 in "},
        {{"--restore-backup", "0"}, false, 2, "option --restore-backup needs a backup number"},
        {{"--restore-backup", "two"}, false, 2, "option --restore-backup needs a backup number"},
        {{"--restore-backup", "1", "--list-backups"}, false, 2, "cannot be given together"},
        {{"--restore-backup", "1"}, true, 1, "is in use by another crema"},
        {{"--list-backups"}, true, 1, "is in use by another crema"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back() + (c.lockHeld ? " while the folder is in use" : ""));
        app::DataFolderLock otherCrema;
        std::string error;
        if (c.lockHeld) {
            ASSERT_TRUE(otherCrema.Acquire(data, error)) << error;
        }
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data});
        EXPECT_EQ(Crema(args), c.status);
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_EQ(out, "");
        EXPECT_EQ(Factory(data + "/CoffeeFactory"), factory);
        EXPECT_EQ(Read(data + "/prefs.sqlite"), prefs);
        EXPECT_EQ(std::distance(fs::directory_iterator(data + "/backups"), fs::directory_iterator()), 2);
    }
}

}  // namespace
