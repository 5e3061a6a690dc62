/*
 * Drives CoffeeFactoryLoader against real files in a folder made for each test and checks the
 * returned factory, the bytes on disk, the folder listing and the log. ReadFile builds or parses
 * the factory and keeps it as the loaded one; SaveProgress puts one record into it, passes the
 * full text to the store and its commit hook, and then writes the file. The loader's state sits in
 * a FactoryRecord installed on an engine::Host, so declaring a second Host with a new record plays
 * the part of another launch. A path has to be set on such a record before reading, or the loader
 * would use the default one. Expected texts come from small string builders, so saved files can be
 * compared byte for byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Controllers/CoffeeFactoryLoader.h"
#include "game/State/CrossPromoState.h"
#include "GameServicesFixture.h"
#include "engine/services/HostServices.h"

using Assets::Scripts::Model::CoffeeFactory;
using Assets::Scripts::Model::CoffeeMachine;
using Assets::Scripts::Model::CoffeeMachineState;

namespace {

// Writes the keys in the same order and with the same lack of spaces as the loader's own output,
// since the results are compared with saved files as whole strings. Record(1, 0) is an opened
// first stage with all four levels at 1.
std::string Record(int state, int type, int revenue = 1, int conveyor = 1, int production = 1, int reload = 1) {
    return "{\"state\":" + std::to_string(state) + ",\"resourceType\":" + std::to_string(type) +
           ",\"revenueLevel\":" + std::to_string(revenue) + ",\"conveyorLevel\":" + std::to_string(conveyor) +
           ",\"productionLevel\":" + std::to_string(production) + ",\"reloadLevel\":" + std::to_string(reload) + "}";
}

// The comma goes before each record but the first, so one record gets no comma and an empty list
// gives {"coffeeMachines":[]}.
std::string Factory(const std::vector<std::string>& records) {
    std::string text = "{\"coffeeMachines\":[";
    for (std::size_t i = 0; i < records.size(); ++i) text += (i ? "," : "") + records[i];
    return text + "]}";
}

// Thirty records with types 0 to 29, where type 0 alone has state 1 (opened) and the levels stay
// at 1. It is the text form of what ExpectDefaultFactory checks in memory.
std::string DefaultFactoryText() {
    std::vector<std::string> records;
    for (int type = 0; type < 30; ++type) records.push_back(Record(type == 0 ? 1 : 0, type));
    return Factory(records);
}

// Points the loader at a file that does not exist yet; a test that needs content writes it before
// calling ReadFile. The base SetUp has to run first, because the data folder is made inside the
// folder it provides.
class CoffeeFactoryLoaderTest : public GameServicesFixture {
protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        // Its own folder, so that a listing shows only what the loader leaves there.
        data = folder / "data";
        std::filesystem::create_directories(data);
        file = data / "CoffeeFactory";
        CoffeeFactoryLoader::SetPath(file.string());
    }

    // Lists the names directly inside the data folder, sorted by the set, so a leftover temporary
    // file or a copy set aside shows up in a comparison.
    std::set<std::string> FolderListing() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data)) names.insert(entry.path().filename().string());
        return names;
    }

    // Keeps the order of the log, so that comparing the whole vector also catches an extra,
    // missing or misplaced line.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        for (const auto& entry : log->Entries()) lines.push_back(entry.line);
        return lines;
    }

    static void ExpectDefaultFactory(const CoffeeFactory& factory) {
        // A wrong size leaves this helper at once, which keeps the loop from indexing past the
        // end. It does not stop the calling test, as a fatal gtest assertion returns from its own
        // function only.
        ASSERT_EQ(factory.coffeeMachines.size(), 30u);
        for (int i = 0; i < 30; ++i) {
            const CoffeeMachine& m = *factory.coffeeMachines[static_cast<std::size_t>(i)];
            EXPECT_EQ(m.resourceType, static_cast<ResourceTypes>(i));
            EXPECT_EQ(m.state, i == 0 ? CoffeeMachineState::Opened : CoffeeMachineState::Locked);
            EXPECT_EQ(m.revenueLevel, 1);
            EXPECT_EQ(m.conveyorLevel, 1);
            EXPECT_EQ(m.productionLevel, 1);
            EXPECT_EQ(m.reloadLevel, 1);
        }
    }

    std::filesystem::path data;
    std::filesystem::path file;
};

// A missing file and an empty one both build the default factory and leave an empty file.
class CoffeeFactoryLoaderNoContentTest : public CoffeeFactoryLoaderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CoffeeFactoryLoaderNoContentTest, BuildsTheDefaultFactoryAndLeavesAnEmptyFile) {
    // The parameter is true for an empty file; for false nothing is written and the file stays
    // missing.
    if (GetParam()) WriteText(file, "");
    const auto factory = CoffeeFactoryLoader::ReadFile();

    ASSERT_TRUE(factory);
    // Compares pointers: ReadFile hands out the very object the loader keeps, so a change made
    // through the result is a change to the loaded factory.
    EXPECT_EQ(factory, CoffeeFactoryLoader::coffeeFactory());
    ExpectDefaultFactory(*factory);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"path " + file.string(), "jsonString (0 bytes)", "Created",
                                                    "factory of 30 stages"}));
    // The default factory lives in memory alone at this point. Its text reaches the file with the
    // first save, which is why the size is still 0.
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    EXPECT_EQ(CoffeeFactoryLoader::GetOpenedStagesCount(), 1);
    EXPECT_EQ(CoffeeFactoryLoader::GetStageState(ResourceTypes::Resource1), CoffeeMachineState::Opened);
    EXPECT_EQ(CoffeeFactoryLoader::GetStageState(ResourceTypes::Resource30), CoffeeMachineState::Locked);
}

// Bool() supplies false and then true, and the lambda turns them into readable test names.
INSTANTIATE_TEST_SUITE_P(MissingOrEmpty, CoffeeFactoryLoaderNoContentTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "EmptyFile" : "MissingFile"; });

TEST_F(CoffeeFactoryLoaderTest, WithoutTheHostsRecordNothingStandsInForIt) {
    // A record made on the spot would outlive its run and hand one run's factory to the next.
    engine::Host bare;
    // Both records are taken off this host so that Current() has nothing to find; it must throw
    // instead of making a record by itself.
    bare.Clear<FactoryRecord>();
    bare.Clear<CrossPromoState>();
    EXPECT_THROW(FactoryRecord::Current(), std::logic_error);
    EXPECT_THROW(CrossPromoState::Current(), std::logic_error);
}

TEST_F(CoffeeFactoryLoaderTest, DefaultPathIsTheDataFolderFile) {
    engine::Host freshLaunch;   // its own factory record: nothing loaded, the data folder's file
    freshLaunch.Install<FactoryRecord>(std::make_shared<FactoryRecord>());
    // No SetPath was called on the new record, so the path comes from its default and not from the
    // one set in SetUp.
    EXPECT_EQ(CoffeeFactoryLoader::Path(), engine::HostServices::DataFolder() + "/CoffeeFactory");
}

TEST_F(CoffeeFactoryLoaderTest, FirstSaveWritesTheExactCompactText) {
    const auto factory = CoffeeFactoryLoader::ReadFile();
    // The record is unchanged, yet saving it writes the full list of thirty and not just this one.
    CoffeeFactoryLoader::SaveProgress(factory->coffeeMachines[0]);

    const std::string text = ReadText(file);
    EXPECT_EQ(text, DefaultFactoryText());
    // The start is also spelled out by hand, so a mistake in the key order of the Record helper
    // could not hide behind the comparison above.
    EXPECT_TRUE(text.starts_with("{\"coffeeMachines\":[{\"state\":1,\"resourceType\":0,\"revenueLevel\":1,"
                                 "\"conveyorLevel\":1,\"productionLevel\":1,\"reloadLevel\":1},{\"state\":0,"
                                 "\"resourceType\":1,"));
    EXPECT_NE(text.find("{\"state\":0,\"resourceType\":29,\"revenueLevel\":1"), std::string::npos);
    EXPECT_EQ(text.find_first_of(" \n\r\t"), std::string::npos);
}

TEST_F(CoffeeFactoryLoaderTest, SavedFactoryReadsBackAsTheSameRecords) {
    const auto factory = CoffeeFactoryLoader::ReadFile();
    auto& third = factory->coffeeMachines[2];
    third->state = CoffeeMachineState::Opened;
    third->revenueLevel = 100;
    third->conveyorLevel = 7;
    // The largest 32-bit signed value has to survive the trip through text; one more is refused,
    // as the LevelBeyond32Bits case shows.
    third->productionLevel = 2147483647;
    third->reloadLevel = 3;
    CoffeeFactoryLoader::SaveProgress(third);
    // The factory holds pointers, so the records are copied out and compared by value; the second
    // load creates objects of its own.
    std::vector<CoffeeMachine> saved;
    for (const auto& m : factory->coffeeMachines) saved.push_back(*m);

    engine::Host nextLaunch;   // its own factory record: nothing loaded, the data folder's file
    nextLaunch.Install<FactoryRecord>(std::make_shared<FactoryRecord>());
    // The new record does not know the path set in SetUp, so it is given again before reading.
    CoffeeFactoryLoader::SetPath(file.string());
    log->Clear();
    const auto loaded = CoffeeFactoryLoader::ReadFile();

    std::vector<CoffeeMachine> read;
    for (const auto& m : loaded->coffeeMachines) read.push_back(*m);
    EXPECT_EQ(read, saved);
    const std::string text = ReadText(file);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"path " + file.string(),
                                                    "jsonString (" + std::to_string(text.size()) + " bytes)", "Loaded",
                                                    "factory of " + std::to_string(saved.size()) + " stages"}));
    // The first stage is opened by default and the third was opened above, which makes two.
    EXPECT_EQ(CoffeeFactoryLoader::GetOpenedStagesCount(), 2);

    // The whole text only when asked for, however long it is.
    engine::Log::SetVerbose(true);
    log->Clear();
    CoffeeFactoryLoader::ReadFile();
    // Switched off before the assertions, since a failing ASSERT leaves the test and would
    // otherwise keep verbose logging on for the tests after it.
    engine::Log::SetVerbose(false);
    // The text has to be longer than the cap, or finding it whole in the log would not prove that
    // verbose mode lifts the limit.
    ASSERT_GT(text.size(), engine::Log::OutsideCap);
    EXPECT_TRUE(log->Contains("jsonString " + text));
}

TEST_F(CoffeeFactoryLoaderTest, NineRecordFileLoadsAsNineRecords) {
    std::vector<std::string> records;
    // Types 0 to 3 are opened, which gives the count of 4 below, and the revenue level is 10 plus
    // the type, so the last record (type 8) must read 18.
    for (int type = 0; type < 9; ++type) records.push_back(Record(type < 4 ? 1 : 0, type, 10 + type, 20, 30, 40));
    const std::string text = Factory(records);
    WriteText(file, text);

    const auto factory = CoffeeFactoryLoader::ReadFile();

    ASSERT_EQ(factory->coffeeMachines.size(), 9u);
    EXPECT_EQ(factory->coffeeMachines[8]->resourceType, ResourceTypes::Resource9);
    EXPECT_EQ(factory->coffeeMachines[8]->revenueLevel, 18);
    EXPECT_EQ(factory->coffeeMachines[8]->reloadLevel, 40);
    EXPECT_EQ(CoffeeFactoryLoader::GetOpenedStagesCount(), 4);
    EXPECT_EQ(ReadText(file), text);   // reading never rewrites
    // Nine records cover types 0 to 8. Resource10 is type 9, and a stage without a record throws
    // instead of counting as locked.
    EXPECT_THROW(CoffeeFactoryLoader::GetStageState(ResourceTypes::Resource10), std::runtime_error);
}

TEST_F(CoffeeFactoryLoaderTest, MissingKeysTakeTheirValuesOnCreation) {
    struct Case {
        const char* text;
        std::vector<CoffeeMachine> expected;
    };
    // An object without the list, or with an empty one, is a valid factory of no stages, unlike an
    // empty file, which gives the thirty defaults. A key left out takes the value of a new
    // CoffeeMachine, key order does not matter, and unknown keys are ignored.
    const Case cases[] = {
        {"{}", {}},
        {"{\"coffeeMachines\":[]}", {}},
        {"{\"coffeeMachines\":[{}]}", {CoffeeMachine{}}},
        {"{\"coffeeMachines\":[{\"resourceType\":4,\"state\":1,\"conveyorLevel\":6}]}",
         {CoffeeMachine{CoffeeMachineState::Opened, ResourceTypes::Resource5, 1, 6, 1, 1}}},
        {"{\"other\":5,\"coffeeMachines\":[{\"reloadLevel\":3,\"extra\":\"x\"}]}",
         {CoffeeMachine{CoffeeMachineState::Locked, ResourceTypes::Resource1, 1, 1, 1, 3}}},
    };
    for (const Case& c : cases) {
        // A host for each case, so that no factory loaded by the case before is carried over.
        engine::Host freshLaunch;   // its own factory record: nothing loaded, the data folder's file
        freshLaunch.Install<FactoryRecord>(std::make_shared<FactoryRecord>());
        CoffeeFactoryLoader::SetPath(file.string());
        WriteText(file, c.text);
        const auto factory = CoffeeFactoryLoader::ReadFile();
        std::vector<CoffeeMachine> read;
        for (const auto& m : factory->coffeeMachines) read.push_back(*m);
        EXPECT_EQ(read, c.expected) << c.text;
    }
}

TEST_F(CoffeeFactoryLoaderTest, DuplicateStageRecordsOnlyTheFirstIsUsed) {
    // Differs from the first record of the stage in its state and its levels, so the checks can
    // tell which of the two was used.
    const std::string second = Record(1, 1, 5, 5, 5, 5);
    WriteText(file, Factory({Record(1, 0), Record(0, 1, 2), second}));
    const auto factory = CoffeeFactoryLoader::ReadFile();

    EXPECT_EQ(CoffeeFactoryLoader::GetStageState(ResourceTypes::Resource2), CoffeeMachineState::Locked);
    // The count goes over the records and not over distinct stages: the opened duplicate is
    // counted along with stage 0, although GetStageState reports the stage as locked.
    EXPECT_EQ(CoffeeFactoryLoader::GetOpenedStagesCount(), 2);

    // A fresh record of the stage replaces the first one only.
    auto unlocked = std::make_shared<CoffeeMachine>();
    unlocked->resourceType = ResourceTypes::Resource2;
    unlocked->state = CoffeeMachineState::Opened;
    unlocked->revenueLevel = 3;
    CoffeeFactoryLoader::SaveProgress(unlocked);

    ASSERT_EQ(factory->coffeeMachines.size(), 3u);
    // The object passed in takes the place of the old one in the list; its values are not copied
    // into the existing record.
    EXPECT_EQ(factory->coffeeMachines[1], unlocked);
    EXPECT_EQ(CoffeeFactoryLoader::GetStageState(ResourceTypes::Resource2), CoffeeMachineState::Opened);
    // Stage 0, the replaced record and the untouched duplicate are all opened now.
    EXPECT_EQ(CoffeeFactoryLoader::GetOpenedStagesCount(), 3);
    EXPECT_EQ(ReadText(file), Factory({Record(1, 0), Record(1, 1, 3), second}));
}

TEST_F(CoffeeFactoryLoaderTest, LongerLevelGrowsTheFileByOneCharWithNoTraceOfTheOldText) {
    const auto factory = CoffeeFactoryLoader::ReadFile();
    // Shares the loader's own record, so the edits below are in the loaded factory before
    // SaveProgress is called.
    auto machine = factory->coffeeMachines[0];
    machine->productionLevel = 9;
    CoffeeFactoryLoader::SaveProgress(machine);
    const std::string before = ReadText(file);

    // Going from 9 to 10 adds one digit and changes nothing else, hence the size difference of
    // exactly one.
    machine->productionLevel = 10;
    CoffeeFactoryLoader::SaveProgress(machine);
    const std::string after = ReadText(file);

    EXPECT_EQ(after.size(), before.size() + 1);
    std::vector<std::string> records;
    for (int type = 0; type < 30; ++type)
        records.push_back(type == 0 ? Record(1, 0, 1, 1, 10, 1) : Record(0, type));
    EXPECT_EQ(after, Factory(records));

    // And back down: the file ends where the new text ends.
    machine->productionLevel = 1;
    // A shorter text over a longer one would leave stray characters at the end if the old content
    // were not fully replaced.
    CoffeeFactoryLoader::SaveProgress(machine);
    EXPECT_EQ(ReadText(file), DefaultFactoryText());
}

TEST_F(CoffeeFactoryLoaderTest, AtomicWriteLeavesOnlyTheFactoryFile) {
    const auto factory = CoffeeFactoryLoader::ReadFile();
    for (int i = 0; i < 3; ++i) {
        // Each round changes the text, so there is something new to write in all three saves.
        factory->coffeeMachines[0]->revenueLevel += 1;
        CoffeeFactoryLoader::SaveProgress(factory->coffeeMachines[0]);
    }
    EXPECT_EQ(FolderListing(), (std::set<std::string>{"CoffeeFactory"}));
}

TEST_F(CoffeeFactoryLoaderTest, TemporaryFileLeftByACrashIsRemovedAtLoad) {
    const std::string saved =
        R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":5,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1}]})";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(file, std::ios::binary) << saved;
    // Cut off in the middle of a key, as an interrupted write would leave it. The load must take
    // the complete file and not this one.
    std::ofstream(data / "CoffeeFactory.tmp", std::ios::binary) << R"({"coffeeMachines":[{"state":1,"reso)";

    const auto factory = CoffeeFactoryLoader::ReadFile();
    ASSERT_EQ(factory->coffeeMachines.size(), 1u);
    EXPECT_EQ(factory->coffeeMachines[0]->revenueLevel, 5);
    EXPECT_EQ(FolderListing(), (std::set<std::string>{"CoffeeFactory"}));
    EXPECT_EQ(ReadText(file), saved);
    EXPECT_TRUE(log->Contains("Removed the temporary factory file " + file.string() +
                              ".tmp left by an unfinished save"));
}

// The host commits the store from this hook: it must see the new record in the store while the
// file still holds the old text, and a failed commit must leave the file as it was until CatchUp.
TEST_F(CoffeeFactoryLoaderTest, TheStoreCommitsEachRecordBeforeTheFileIsWritten) {
    // What the store and the file held at the moment the hook ran; looking after the save could
    // not show the order of the two writes.
    struct Seen {
        std::string record, file;
    };
    std::vector<Seen> seen;
    bool commits = true;
    // The hook's result tells the loader whether the commit succeeded. It refers to locals of this
    // test, and the Reset near the end drops it while they still exist.
    CoffeeFactoryLoader::SetCommit([&] {
        seen.push_back({store->GetString(CoffeeFactoryLoader::CommittedKey), ReadText(file)});
        return commits;
    });
    const auto factory = CoffeeFactoryLoader::ReadFile();
    EXPECT_TRUE(seen.empty());   // loading commits nothing

    factory->coffeeMachines[0]->revenueLevel = 2;
    CoffeeFactoryLoader::SaveProgress(factory->coffeeMachines[0]);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].record.find(R"("revenueLevel":2)"), std::string::npos);
    // The load left an empty file, and the first save has not touched it when the hook runs.
    EXPECT_EQ(seen[0].file, "");
    EXPECT_EQ(ReadText(file), seen[0].record);

    // A full disk: the file keeps the last committed text until a later commit succeeds.
    commits = false;
    const std::string committed = ReadText(file);
    factory->coffeeMachines[0]->revenueLevel = 3;
    // A failed commit is not reported by an exception; the new level stays in memory and the file
    // falls behind.
    CoffeeFactoryLoader::SaveProgress(factory->coffeeMachines[0]);
    EXPECT_EQ(ReadText(file), committed);
    commits = true;
    // Writes the text that was held back without running the hook itself: the count of two at the
    // end comes from the two saves alone.
    CoffeeFactoryLoader::CatchUp();
    EXPECT_NE(ReadText(file).find(R"("revenueLevel":3)"), std::string::npos);
    const std::string caughtUp = ReadText(file);
    // With the file gone, a needless write would show by bringing it back.
    std::filesystem::remove(file);
    CoffeeFactoryLoader::CatchUp();   // nothing behind: nothing written
    EXPECT_FALSE(std::filesystem::exists(file));
    WriteText(file, caughtUp);

    CoffeeFactoryLoader::Reset();
    CoffeeFactoryLoader::SetPath(file.string());
    CoffeeFactoryLoader::SaveProgress(CoffeeFactoryLoader::ReadFile()->coffeeMachines[0]);
    EXPECT_EQ(seen.size(), 2u);   // Reset forgets the hook
}

// What a start makes of the file against the text the store committed last.
TEST_F(CoffeeFactoryLoaderTest, AStartPutsBackTheStoresLastCommittedFactory) {
    const std::string older = Factory({Record(1, 0, 4)});
    // Differs from the older text in both the revenue level (5 against 4) and the number of stages
    // (2 against 1), so either value shows which text was loaded.
    const std::string newer = Factory({Record(1, 0, 5), Record(1, 1)});
    struct Case {
        const char* name;
        std::string fileText;   // "" for no file
        std::string committed;  // "" for none in the store
        int revenueLevel;
        std::size_t stages;
        // Whether the file is expected to be rewritten with the store's text; if not, it must keep
        // its bytes.
        bool restored;
        const char* logged;
    };
    // The store's text wins when it parses and differs from the file, including a lost or broken
    // file. With no text in the store, or one that does not parse, the file is used as it is.
    const Case cases[] = {
        {"KilledBetweenCommitAndRename", older, newer, 5, 2, true, "CoffeeFactory restored from the store's last commit"},
        {"FileLost", "", newer, 5, 2, true, "CoffeeFactory restored from the store's last commit"},
        {"FileDoesNotParse", "{\"coffeeMach", newer, 5, 2, true, "CoffeeFactory restored from the store's last commit"},
        {"Agree", newer, newer, 5, 2, false, nullptr},
        {"StoreOfAnOlderGame", older, "", 4, 1, false, nullptr},
        {"StoresCopyDoesNotParse", older, "[1,", 4, 1, false, "The store's copy of the factory file does not parse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoffeeFactoryLoader::Reset();
        CoffeeFactoryLoader::SetPath(file.string());
        log->Clear();
        // The folder is emptied for each case, as the copy set aside by the broken-file case would
        // otherwise spoil a later listing.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        if (!c.fileText.empty()) WriteText(file, c.fileText);
        // An absent key stands for a store that never committed a factory, which is not the same
        // as a key holding an empty string.
        if (c.committed.empty()) store->DeleteKey(CoffeeFactoryLoader::CommittedKey);
        else store->SetString(CoffeeFactoryLoader::CommittedKey, c.committed);

        const auto factory = CoffeeFactoryLoader::ReadFile();
        ASSERT_EQ(factory->coffeeMachines.size(), c.stages);
        EXPECT_EQ(factory->coffeeMachines[0]->revenueLevel, c.revenueLevel);
        // Covers both directions: a restore brings the file up to date right at load, and without
        // one the load leaves the file alone.
        EXPECT_EQ(ReadText(file), c.restored ? c.committed : c.fileText);
        const auto lines = LogLines();
        auto count = [&](const std::string& text) {
            return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
        };
        if (c.logged) {
            EXPECT_EQ(count(c.logged), 1);
        }
        EXPECT_EQ(count("restored from the store's last commit"), c.restored ? 1 : 0);
        // An unreadable file is kept aside, never overwritten.
        if (std::string(c.name) == "FileDoesNotParse") {
            // The restored CoffeeFactory and the copy of the broken text.
            EXPECT_EQ(FolderListing().size(), 2u);
        }
    }
}

TEST_F(CoffeeFactoryLoaderTest, WriteErrorReachesTheCallerAndKeepsTheOldFile) {
    const auto factory = CoffeeFactoryLoader::ReadFile();
    CoffeeFactoryLoader::SaveProgress(factory->coffeeMachines[0]);
    const std::string before = ReadText(file);
    // A folder where the temporary file must go: even root cannot open it for writing.
    std::filesystem::create_directory(data / "CoffeeFactory.tmp");

    factory->coffeeMachines[1]->state = CoffeeMachineState::Opened;
    // The failure comes as an exception, unlike a commit that returns false, and the file being
    // replaced is not opened or shortened first.
    EXPECT_THROW(CoffeeFactoryLoader::SaveProgress(factory->coffeeMachines[1]), std::runtime_error);

    EXPECT_EQ(ReadText(file), before);
    // Stage 0 by default and stage 1 from the change above, though the file has only the first.
    EXPECT_EQ(CoffeeFactoryLoader::GetOpenedStagesCount(), 2);   // memory keeps the change
}

TEST_F(CoffeeFactoryLoaderTest, OperationsNeedALoadedFactoryAndAKnownStage) {
    // Nothing has been read yet, and these calls do not load the file on demand.
    EXPECT_THROW(CoffeeFactoryLoader::GetStageState(ResourceTypes::Resource1), std::runtime_error);
    EXPECT_THROW(CoffeeFactoryLoader::GetOpenedStagesCount(), std::runtime_error);
    EXPECT_THROW(CoffeeFactoryLoader::SaveProgress(std::make_shared<CoffeeMachine>()), std::runtime_error);

    WriteText(file, Factory({Record(1, 0)}));
    CoffeeFactoryLoader::ReadFile();
    auto stranger = std::make_shared<CoffeeMachine>();
    // The file holds type 0 alone, so there is no record to replace. The save must throw and not
    // append a new stage.
    stranger->resourceType = ResourceTypes::Resource20;
    EXPECT_THROW(CoffeeFactoryLoader::SaveProgress(stranger), std::runtime_error);
    EXPECT_EQ(ReadText(file), Factory({Record(1, 0)}));
}

TEST_F(CoffeeFactoryLoaderTest, ClearFileChangesNothing) {
    const auto factory = CoffeeFactoryLoader::ReadFile();
    CoffeeFactoryLoader::SaveProgress(factory->coffeeMachines[0]);
    CoffeeFactoryLoader::ClearFile();
    EXPECT_EQ(ReadText(file), DefaultFactoryText());
    // The same object is still loaded, so neither the file nor the memory was reset.
    EXPECT_EQ(CoffeeFactoryLoader::coffeeFactory(), factory);
}

// Text that is not a factory: kept aside byte for byte, one error, the default factory.
struct UnreadableCase {
    // Becomes part of the gtest name, so it has to be unique and made of letters and digits.
    const char* name;
    std::string text;
};

class CoffeeFactoryLoaderUnreadableTest : public CoffeeFactoryLoaderTest,
                                          public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(CoffeeFactoryLoaderUnreadableTest, IsSetAsideAndTheDefaultFactoryStarts) {
    const std::string text = GetParam().text;
    WriteText(file, text);

    const auto factory = CoffeeFactoryLoader::ReadFile();

    ExpectDefaultFactory(*factory);
    std::vector<std::string> errors;
    for (const auto& entry : log->Entries())
        if (entry.level == engine::LogLevel::Error) errors.push_back(entry.line);
    // One damaged file gives exactly one error line; the loader goes on with the defaults instead
    // of throwing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("does not parse"), std::string::npos) << errors[0];
    EXPECT_TRUE(log->Contains("jsonString (" + std::to_string(text.size()) + " bytes)"));

    const auto names = FolderListing();
    // The damaged file was moved and not copied: its old name is free, and no default file has
    // been written in its place yet.
    ASSERT_EQ(names.size(), 1u);
    const std::string aside = *names.begin();
    EXPECT_NE(aside, "CoffeeFactory");
    EXPECT_TRUE(aside.starts_with("CoffeeFactory.")) << aside;
    // The error names the copy, so the text can be found again from the log.
    EXPECT_NE(errors[0].find(aside), std::string::npos) << errors[0];
    EXPECT_EQ(ReadText(data / aside), text);

    // The first save starts a good file again; the kept copy stays.
    CoffeeFactoryLoader::SaveProgress(factory->coffeeMachines[0]);
    EXPECT_EQ(ReadText(file), DefaultFactoryText());
    // The new file and the kept copy; saving does not clean up the latter.
    EXPECT_EQ(FolderListing().size(), 2u);
}

// A valid two-stage text that the first two cases cut short, one at half its length and one by
// just the closing brace.
const std::string kGood = Factory({Record(1, 0, 4), Record(0, 1)});

// Broken syntax and valid JSON of the wrong shape or number type are treated alike, and one bad
// value rejects the full file. 2147483648 is one above the largest 32-bit signed value. A file of
// spaces also belongs here, unlike one of zero bytes, which starts the defaults without an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoffeeFactoryLoaderUnreadableTest,
    ::testing::Values(UnreadableCase{"CutShort", kGood.substr(0, kGood.size() / 2)},
                      UnreadableCase{"CutBeforeTheEnd", kGood.substr(0, kGood.size() - 1)},
                      UnreadableCase{"StringsForNumbers", Factory({"{\"state\":\"1\",\"resourceType\":\"0\"}"})},
                      UnreadableCase{"FractionalLevel", Factory({"{\"state\":1,\"revenueLevel\":1.5}"})},
                      UnreadableCase{"NullLevel", Factory({"{\"reloadLevel\":null}"})},
                      UnreadableCase{"LevelBeyond32Bits", Factory({"{\"revenueLevel\":2147483648}"})},
                      UnreadableCase{"NotAnObject", "[1,2,3]"},
                      UnreadableCase{"ListNotAnArray", "{\"coffeeMachines\":{}}"},
                      UnreadableCase{"RecordNotAnObject", "{\"coffeeMachines\":[7]}"},
                      UnreadableCase{"OnlySpaces", "   \n"},
                      UnreadableCase{"Garbage", "\x01\xff garbage"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoffeeFactoryLoaderTest, TwoUnreadableFilesInOneSecondKeepBothCopies) {
    WriteText(file, "{");
    CoffeeFactoryLoader::ReadFile();
    engine::Host nextLaunch;   // its own factory record: nothing loaded, the data folder's file
    nextLaunch.Install<FactoryRecord>(std::make_shared<FactoryRecord>());
    CoffeeFactoryLoader::SetPath(file.string());
    WriteText(file, "[");
    CoffeeFactoryLoader::ReadFile();

    // Collects contents and not names: if the second copy had taken the name of the first, one of
    // the two texts would be missing.
    std::set<std::string> contents;
    for (const auto& name : FolderListing()) contents.insert(ReadText(data / name));
    EXPECT_EQ(contents, (std::set<std::string>{"{", "["}));
}

}  // namespace

namespace {

TEST_F(CoffeeFactoryLoaderTest, ARunsRecordAndItsHooksGoWithItsHost) {
    const auto outer = CoffeeFactoryLoader::ReadFile();
    int commits = 0;
    {
        // Lives until the end of the block; from here on the loader's static calls work on this
        // host's record.
        engine::Host run;
        run.Install<FactoryRecord>(std::make_shared<FactoryRecord>());
        CoffeeFactoryLoader::SetPath((data / "Other").string());
        // The count is raised before the comparison, so the hook reports success from its first
        // call on.
        CoffeeFactoryLoader::SetCommit([&commits] { return ++commits > 0; });
        const auto inner = CoffeeFactoryLoader::ReadFile();
        EXPECT_NE(inner, outer) << "a run reads its own file";
        CoffeeFactoryLoader::SaveProgress(inner->coffeeMachines[0]);
        EXPECT_EQ(commits, 1);
    }
    // The loader is back on the record it had: its factory, its file, and no hook of the run's.
    EXPECT_EQ(CoffeeFactoryLoader::coffeeFactory(), outer);
    EXPECT_EQ(CoffeeFactoryLoader::Path(), file.string());
    // Saves through the outer record, which never had a hook, so the count must stay at 1.
    CoffeeFactoryLoader::SaveProgress(outer->coffeeMachines[0]);
    EXPECT_EQ(commits, 1);
    // The inner save went to the file named Other, and this one holds just what the outer factory
    // wrote.
    EXPECT_EQ(ReadText(file), DefaultFactoryText());
}

}  // namespace
