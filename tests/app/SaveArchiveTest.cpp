// crema --export-save and --import-save on the real program: a round trip gives back the pair
// exported, and a bad archive is refused before anything is touched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CremaRun.h"
#include "engine/services/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// Plays short headless sessions to make a save, then exports, changes and imports it through the
// program's own command line. The tests compare the settings as the program prints them and the
// factory file byte for byte. Play must come first, because it creates the data folder, fills the
// store and lets the game write its files. Later runs work on that same folder, so the order of
// runs within a test matters.
class SaveArchiveTest : public ::testing::Test {
protected:
    apptest::ProgramRun Run(const std::vector<std::string>& args) { return apptest::RunProgram(folder, args); }
    // Asks the program for the settings as text, so two states of the store can be compared with a
    // plain string comparison.
    std::string Prefs() {
        const apptest::ProgramRun run = Run({"--dump-prefs", "--data-dir", data});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
    std::string Factory() const { return apptest::TempFolder::Read(data + "/CoffeeFactory"); }
    // Every file of the data folder with its bytes, the lock and backups aside.
    std::map<std::string, std::string> Saves() const {
        // Keyed by file name, so comparing two of these maps shows a changed, an added or a
        // removed file. The iterator does not go into subfolders, which is why the backups have to
        // be counted separately.
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(data))
            if (e.is_regular_file() && e.path().filename() != "crema.lock")
                files[e.path().filename().string()] = apptest::TempFolder::Read(e.path().string());
        return files;
    }
    // ASSERT_EQ needs a function returning void, and on failure it leaves only Play, not the
    // calling test.
    void Play(float money, const std::string& script) {
        fs::create_directories(data);
        {
            // The inner block ends the store's life before the program opens the same database.
            engine::KeyValueStore store(data + "/prefs.sqlite");
            store.SetFloat("Money", money);
            store.SetInt("Level", 1);
            store.Save();
        }
        const std::string input = folder.Write("in.txt", script);
        ASSERT_EQ(Run({"--headless", "--seed", "7", "--frames", "12", "--input", input, "--data-dir", data}).status, 0);
    }

    apptest::TempFolder folder;
    // Must stay below folder: members are initialised in the order they are declared, and this one
    // is built from folder.
    const std::string data = folder / "data";
};

TEST_F(SaveArchiveTest, AnImportGivesBackThePairExportedAndKeepsTheSavesItReplacesAsABackup) {
    Play(5000, "5 tap Canvas/Floor/Viewport/Content/Stage1/Open/RevenueUp\n");
    const std::string archive = folder / "save.json";
    const apptest::ProgramRun exported = Run({"--export-save", archive, "--data-dir", data});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string prefs = Prefs(), factory = Factory();
    // Shows that the tap at frame 5 did buy the upgrade, so the round trip carries more than a
    // fresh game's values.
    ASSERT_NE(factory.find(R"("revenueLevel":2)"), std::string::npos);

    // More play, then the archive back.
    const std::string input = folder.Write("more.txt", "5 tap Canvas/Floor/Viewport/Content/Stage1/Open/ProductionUp\n");
    // Runs the program directly because Play would first set the money and level back. This
    // session has to go on from the exported state.
    ASSERT_EQ(Run({"--headless", "--seed", "7", "--frames", "12", "--input", input, "--data-dir", data}).status, 0);
    const std::string playedFactory = Factory();
    // Without a difference here, the comparisons after the import would pass even if the import
    // did nothing.
    ASSERT_NE(playedFactory, factory);
    const apptest::ProgramRun imported = Run({"--import-save", archive, "--data-dir", data});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(Prefs(), prefs);
    EXPECT_EQ(Factory(), factory);
    // The saves it replaced are the newest backup.
    const apptest::ProgramRun list = Run({"--list-backups", "--data-dir", data});
    // Takes the text between the first two tabs of the list, the second field of its first line.
    // For "a\tbc\td" the tabs are at 1 and 4, so it takes 4 - 1 - 1 = 2 characters from position
    // 2, "bc".
    const std::string newest = list.out.substr(list.out.find('\t') + 1, list.out.find('\t', list.out.find('\t') + 1) - list.out.find('\t') - 1);
    EXPECT_EQ(apptest::TempFolder::Read(data + "/backups/" + newest + "/CoffeeFactory"), playedFactory);
    for (const auto& e : fs::directory_iterator(data + "/backups"))
        EXPECT_NE(e.path().filename().string(), ".import");
}

// The archive holds the pair the store committed, not a factory file a crash left ahead of it.
TEST_F(SaveArchiveTest, AnExportTakesTheFactoryTheStoreCommitted) {
    Play(5000, "5 tap Canvas/Floor/Viewport/Content/Stage1/Open/RevenueUp\n");
    const std::string committed = Factory();
    // Replaces the file but not the store, so the two now disagree: level 9 in the file, the
    // bought upgrade in the store. The export must give the store's text.
    folder.Write("data/CoffeeFactory", R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":9}]})");
    const std::string archive = folder / "save.json";
    ASSERT_EQ(Run({"--export-save", archive, "--data-dir", data}).status, 0);
    const nlohmann::json parsed = nlohmann::json::parse(apptest::TempFolder::Read(archive));
    EXPECT_EQ(parsed["factory"], committed);
}

TEST_F(SaveArchiveTest, ABadArchiveIsRefusedWithOneLineAndNothingTouched) {
    Play(5000, "5 tap Canvas/Floor/Viewport/Content/Stage1/Open/RevenueUp\n");
    const std::string good = folder / "good.json";
    ASSERT_EQ(Run({"--export-save", good, "--data-dir", data}).status, 0);
    nlohmann::json archive = nlohmann::json::parse(apptest::TempFolder::Read(good));
    // Changes a copy of a good archive and leaves the original alone, so a case built here differs
    // from a valid archive in one point and the refusal can be put down to it.
    auto with = [&](const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json a = archive;
        change(a);
        return a.dump();
    };
    struct Case {
        const char* name;
        std::string text;   // the archive's text; empty: see make
        const char* reason;
    };
    // Rows have the form [key, type, value], with type 0 on the integer row and 1 on the float
    // rows. 4294967296 is 2^32, which would become 0 if cut to 32 bits, and 1e39 is above the
    // largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {"NotJson", "{\"crema-save\": 1, \"pre", "parse error"},
        {"NoArchive", "[1, 2]", "not a save archive"},
        {"UnknownVersion", with([](auto& a) { a["crema-save"] = 2; }), "version 2"},
        {"FactoryDoesNotLoad", with([](auto& a) { a["factory"] = "{\"coffeeMachines\":7}"; }), "factory does not load"},
        {"IntOutOfRange", with([](auto& a) { a["prefs"].push_back({"Level", 0, 4294967296LL}); }), "does not hold a value"},
        {"FloatTooLarge", with([](auto& a) { a["prefs"].push_back({"Money", 1, 1e39}); }), "does not hold a value"},
        {"TextWhereANumberBelongs", with([](auto& a) { a["prefs"].push_back({"Money", 1, "lots"}); }), "does not hold a value"},
        {"UnknownType", with([](auto& a) { a["prefs"].push_back({"Money", 3, 1}); }), "does not hold a value"},
        {"RowOfTwo", with([](auto& a) { a["prefs"].push_back({"Money", 1}); }), "is not [key, type, value]"},
    };
    // Taken after the good export, so whatever that run wrote is already part of the state to
    // compare with.
    const auto before = Saves();
    // A successful import adds a backup, so an unchanged count shows that the refusal came before
    // that step.
    const size_t backups = std::distance(fs::directory_iterator(data + "/backups"), fs::directory_iterator());
    // Expects exit status 2, a single newline in stderr and the reason somewhere in that line. As
    // a refusal changes nothing, all the cases can share one starting state.
    auto refused = [&](const std::string& file, const char* reason) {
        const apptest::ProgramRun run = Run({"--import-save", file, "--data-dir", data});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
        EXPECT_EQ(Saves(), before);
        EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(data + "/backups"), fs::directory_iterator())),
                  backups);
    };
    for (const Case& c : cases) {
        // The checks sit in a shared lambda, so a failure would point to the same lines for any
        // case; the trace adds which one it was.
        SCOPED_TRACE(c.name);
        refused(folder.Write(std::string(c.name) + ".json", c.text), c.reason);
    }
    {
        SCOPED_TRACE("Missing");
        refused(folder / "nothing.json", "No such file");
    }
    {
        SCOPED_TRACE("Fifo");
        const std::string fifo = folder / "fifo.json";
        // Opening a pipe for reading normally waits for a writer, and none ever comes here. The
        // program has to look at the kind of file before it reads, or this run would hang.
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        refused(fifo, "not a regular file");
    }
}

}  // namespace
