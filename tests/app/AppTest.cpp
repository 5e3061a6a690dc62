/*
 * Drives the application as a user would, through its command line, and judges each run by its
 * exit status, its stderr, its logged warnings and the files it leaves. Most runs happen inside
 * the test process: the fixture parses the arguments, runs the App and keeps stderr, then the test
 * reads the dump or opens the store itself. The frame-limit test launches the program as a
 * separate process instead. Runs within one test share a data folder, so a later run starts from
 * the saves of the earlier one unless the test clears them. Exit status 2 goes with bad arguments
 * or input scripts, 1 with files or folders that cannot be used.
 */
#include "app/App.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CremaRun.h"
#include "TempFolder.h"
#include "app/DataFolderLock.h"
#include "app/Options.h"
#include "engine/services/Clock.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"

namespace fs = std::filesystem;

namespace {

// The real App on the real game scene, headless, in a temp data folder.
class AppTest : public ::testing::Test {
protected:
    // Runs crema with these arguments (after the program name); keeps its stderr.
    int Run(std::vector<std::string> args) {
        app::Options options;
        std::string error;
        // Arguments the parser refuses fail the test here, and -1 matches no status a test
        // expects. An error a test wants to see must therefore come from App::Run, not from
        // ParseOptions.
        if (!app::ParseOptions(args, options, error)) {
            ADD_FAILURE() << error;
            return -1;
        }
        ::testing::internal::CaptureStderr();
        // The App is a temporary destroyed at the end of this statement, so its destructor has
        // finished before stderr is collected and before a test opens the same files.
        const int rc = app::App(options).Run();
        err = ::testing::internal::GetCapturedStderr();
        return rc;
    }
    // The fixed seed keeps runs repeatable. A run that needs a window, as --screenshot does, has
    // to spell out its own arguments, --data-dir included.
    std::vector<std::string> Headless(std::vector<std::string> more) const {
        std::vector<std::string> args = {"--headless", "--seed", "7", "--data-dir", data};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    nlohmann::json Dump(const std::string& path) const { return nlohmann::json::parse(apptest::TempFolder::Read(path)); }
    // Matches any part of the line, but only at Warning level: the same text logged as an error
    // does not count.
    bool Warned(const std::string& part) const {
        for (const auto& e : log->Entries()) {
            if (e.level == engine::LogLevel::Warning && e.line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    // The order of these members matters: data is built from folder, and logScope takes log, so
    // each must be declared after what it uses.
    apptest::TempFolder folder;
    const std::string data = folder / "data";
    std::string err;
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
    engine::Log::ScopedSink logScope{log};
};

// Returns a pointer into the dump, so the dump must be a named variable that outlives it, not the
// temporary Dump() returns. Null when no object has the path.
const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"]) {
        if (o["path"] == path) return &o;
    }
    return nullptr;
}

// Needs two runs: the first only dumps the scene to find a button, the second taps that button by
// its path.
TEST_F(AppTest, ReplayTapsTheSceneMovesTheClockAndDumpsTheLastFrame) {
    const std::string first = folder / "first.json";
    ASSERT_EQ(Run(Headless({"--frames", "3", "--dump", first})), 0) << err;
    // Every object is there with its fields; the first control that can be pressed is tapped next.
    const nlohmann::json before = Dump(first);
    // The dump's frame is the number of frames played: three frames, 0 to 2, give 3.
    EXPECT_EQ(before["frame"], 3);
    ASSERT_NE(FindObject(before, "Canvas"), nullptr);
    std::string button;
    bool sawText = false;
    for (const auto& o : before["objects"]) {
        ASSERT_TRUE(o["path"].is_string());
        ASSERT_TRUE(o["active"].is_boolean());
        ASSERT_TRUE(o["components"].is_array());
        ASSERT_EQ(o["rect"].size(), 4u) << o["path"];
        if (o.contains("text")) sawText = true;
        // Objects without an interactable field count as not pressable. An interactable object
        // under an inactive parent is passed over, since a tap could not reach it.
        if (button.empty() && o.value("interactable", false) && o["activeInHierarchy"] == true) button = o["path"];
    }
    EXPECT_TRUE(sawText);
    ASSERT_FALSE(button.empty()) << "nothing to press in the scene";

    const std::string input = folder.Write("in.txt",
                                           "# tap, leave, come back an hour later\n"
                                           "1 tap " + button + "\n"
                                           "2 focus lost\n"
                                           "3 clock +3600\n"
                                           "4 focus gained\n");
    const std::string dump = folder / "dump.json";
    ASSERT_EQ(Run(Headless({"--frames", "10", "--clock", "2026-01-01T12:00:00", "--input", input, "--dump", dump})), 0)
        << err;
    EXPECT_FALSE(Warned("tap")) << "the tap missed " << button;
    EXPECT_EQ(Dump(dump)["frame"], 10);

    // Quitting saved the exit time: the start, the hour of the script and ten frames of game time.
    int64_t start = 0;
    ASSERT_TRUE(engine::ParseLocalDateTime("2026-01-01T12:00:00", start));
    // Ten frames of 1/60 s add a sixth of a second to the hour. The product is taken before the
    // division because 10 / 60 in integers would be 0.
    const int64_t expected = start + 3600 * engine::Clock::TicksPerSecond + 10 * engine::Clock::TicksPerSecond / 60;
    const std::string saved = engine::KeyValueStore(data + "/prefs.sqlite").GetString("LastPlay");
    // Stops here when the key is missing, because std::stoll throws on an empty string.
    ASSERT_FALSE(saved.empty());
    EXPECT_NEAR(static_cast<double>(std::stoll(saved)), static_cast<double>(expected),
                static_cast<double>(engine::Clock::TicksPerMillisecond));
}

TEST_F(AppTest, HeadlessReplayWithoutFramesEndsWhenTheInputHasPlayed) {
    // The drag presses in frame 3 and releases four frames later.
    const std::string input = folder.Write("in.txt", "0 click 540 960\n3 drag 100 800 900 800 4\n");
    const std::string dump = data + "/dump.json";   // into the data folder, which the run makes
    ASSERT_EQ(Run(Headless({"--input", input, "--dump", dump})), 0) << err;
    // Pressed in frame 3 and released in frame 3 + 4 = 7, the drag makes frame 7 the last one
    // needed; frames 0 to 7 are eight.
    EXPECT_EQ(Dump(dump)["frame"], 8);
}

TEST_F(AppTest, CommandsAfterTheLastFrameAreReported) {
    const std::string input = folder.Write("in.txt", "0 focus lost\n7 focus gained\n9 pause on\n");
    ASSERT_EQ(Run(Headless({"--frames", "5", "--input", input})), 0) << err;
    EXPECT_TRUE(Warned("in.txt:2: 2 command(s) from frame 7 on were not played: the run ended after 5 frame(s)"));
}

TEST_F(AppTest, TapOnAMissingObjectStopsTheRunWithTheLineAndPath) {
    const std::string input = folder.Write("in.txt", "1 focus lost\n4 tap Canvas/NoSuchThing\n");
    const std::string dump = folder / "dump.json";
    EXPECT_EQ(Run(Headless({"--frames", "10", "--input", input, "--dump", dump})), 2);
    EXPECT_EQ(err, "crema: " + input + ":2: no object Canvas/NoSuchThing\n");
    EXPECT_FALSE(fs::exists(dump)) << "a run that failed dumps nothing";
}

// The program itself: a replay without --frames would step up to the far frame, for ever.
TEST_F(AppTest, AFrameBeyondTheLimitStopsTheProgramBeforeItsFirstFrame) {
    // The number is the largest a signed 64-bit integer holds, so it is refused for passing the
    // frame limit and not for failing to parse.
    const std::string input = folder.Write("far.txt", "0 focus lost\n9223372036854775807 focus gained\n");
    const apptest::ProgramRun run = apptest::RunProgram(folder, Headless({"--input", input}));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "crema: " + input + ":2: frame numbers go up to 10000000, not '9223372036854775807'\n");
    EXPECT_FALSE(fs::exists(data + "/prefs.sqlite"));
}

// Errors known before the first frame: one line, and nothing runs (no store is opened).
TEST_F(AppTest, BadStartsFailBeforeAnyFrame) {
    const std::string good = folder.Write("good.txt", "0 click 1 1\n");
    const std::string bad = folder.Write("bad.txt", "0 click 1 1\n# fine so far\n2 drag 1 1 2 2\n");
    // The form is right here; the number of seconds is refused for its size.
    const std::string farClock = folder.Write("far.txt", "0 clock +900000000000\n");
    fs::create_directories(folder / "a-folder");
    struct Case {
        std::vector<std::string> args;
        int rc;
        std::string error;
    };
    const std::vector<Case> cases = {
        {Headless({"--input", bad}), 2, bad + ":3: usage: FRAME drag X1 Y1 X2 Y2 FRAMES (FRAMES >= 1)"},
        {Headless({"--input", farClock}), 2, farClock + ":1: usage: FRAME clock +SECONDS"},
        {Headless({"--input", folder / "missing.txt"}), 2, "cannot read the input file " + folder / "missing.txt"},
        {Headless({"--input", folder / "a-folder"}), 2, "cannot read the input file " + folder / "a-folder"},
        {Headless({"--screenshot", folder / "shot.png"}), 2, "--screenshot needs a window"},
        {{"--frames", "0", "--screenshot", folder / "shot.png", "--data-dir", data}, 2,
         "--screenshot needs at least one frame"},
        {Headless({"--input", good, "--dump", folder / "no/such/folder/dump.json"}), 1,
         "cannot write the scene dump " + folder / "no/such/folder/dump.json" + ": No such file or directory"},
        {Headless({"--dump", folder / "a-folder"}), 1,
         "cannot write the scene dump " + folder / "a-folder" + ": Is a directory"},
        // Checked before the window would open.
        {{"--frames", "5", "--screenshot", folder / "no/such/shot.png", "--data-dir", data}, 1,
         "cannot write the screenshot " + folder / "no/such/shot.png" + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(Run(c.args), c.rc);
        EXPECT_EQ(err, "crema: " + c.error + "\n");
        // The cases share one data folder, so a store opened by one would also fail those after
        // it.
        EXPECT_FALSE(fs::exists(data + "/prefs.sqlite"));
    }
}

// A data folder that cannot be used as it is stops the start with exit 1 and one line naming the
// file and the reason, and leaves the saves as they were: a fresh start would overwrite progress.
TEST_F(AppTest, AnUnusableDataFolderIsAStartUpErrorThatTouchesNothing) {
    struct Case {
        const char* name;
        bool needsNonRoot;
        std::function<void(const std::string& data)> prepare;
        std::string error;
    };
    // Declared outside the cases because prepare returns before the run starts, and the lock must
    // still be held then. It stays held through the later cases, which work on a data folder made
    // anew.
    app::DataFolderLock otherRun;
    const std::vector<Case> cases = {
        {"LockedByAnotherRun", false,
         [&](const std::string& d) {
             std::string error;
             // A failed ASSERT in a lambda leaves only the lambda; the case itself carries on.
             ASSERT_TRUE(otherRun.Acquire(d, error)) << error;
         },
         "the data folder " + data + " is in use by another crema"},
        {"FactoryFileIsAFolder", false, [](const std::string& d) {
             // The file has to go first, as create_directory cannot replace a file with a folder.
             fs::remove(d + "/CoffeeFactory");
             fs::create_directory(d + "/CoffeeFactory");
         },
         "cannot open the factory file " + data + "/CoffeeFactory: it is a directory"},
        {"FactoryFileNotWritable", true,
         [](const std::string& d) { fs::permissions(d + "/CoffeeFactory", fs::perms::owner_read); },
         "cannot open the factory file " + data + "/CoffeeFactory: Permission denied"},
        {"StoreIsAFolder", false,
         [](const std::string& d) {
             fs::rename(d + "/prefs.sqlite", d + "/old.sqlite");
             fs::create_directory(d + "/prefs.sqlite");
         },
         "KeyValueStore: cannot open \"" + data + "/prefs.sqlite\": unable to open database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0) continue;   // root writes anyway
        fs::remove_all(data);
        // A player's saves: some money and an upgraded stage 1.
        ASSERT_EQ(Run(Headless({"--frames", "1"})), 0) << err;
        {
            // The inner block closes this store before the files are compared and the next run
            // opens them.
            engine::KeyValueStore store(data + "/prefs.sqlite");
            store.SetFloat("Money", 777);
            store.Save();
        }
        // Written after the one-frame run, which could otherwise save its own factory over it.
        folder.Write("data/CoffeeFactory",
                     R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":4,"conveyorLevel":1,"productionLevel":1,"reloadLevel":1}]})");
        c.prepare(data);
        // Taken after prepare, so the damage itself is part of the expected state. Folders are
        // entered as a marker, which lets one map comparison catch files added, removed, changed
        // or turned into folders.
        std::map<std::string, std::string> before;
        for (const auto& e : fs::recursive_directory_iterator(data))
            before[e.path().string()] = e.is_regular_file() ? apptest::TempFolder::Read(e.path().string()) : "<dir>";

        // The dump is aimed into the data folder on purpose: if the failed run wrote one, it would
        // appear as an extra entry in the second snapshot.
        EXPECT_EQ(Run(Headless({"--frames", "3", "--dump", data + "/dump.json"})), 1);
        EXPECT_EQ(err, "crema: " + c.error + "\n");
        std::map<std::string, std::string> after;
        for (const auto& e : fs::recursive_directory_iterator(data))
            after[e.path().string()] = e.is_regular_file() ? apptest::TempFolder::Read(e.path().string()) : "<dir>";
        EXPECT_EQ(after, before);
        std::error_code ec;
        // Lifts the read-only case's restriction; the error_code overload keeps a failure here
        // from throwing out of the test.
        fs::permissions(data + "/CoffeeFactory", fs::perms::owner_all, ec);
    }
}

TEST_F(AppTest, OutputChecksLeaveNoFilesBehind) {
    // The dump's folder is fine, the screenshot's is not: the run stops before any window opens.
    const std::string dump = folder / "dump.json";
    // No --headless, since a screenshot is refused without a window before its path is looked at.
    const std::vector<std::string> args = {"--frames", "5", "--data-dir", data, "--dump", dump,
                                           "--screenshot", folder / "no/such/shot.png"};
    EXPECT_EQ(Run(args), 1);
    EXPECT_FALSE(fs::exists(dump));
    // An existing file is left as it was.
    folder.Write("dump.json", "old");
    // The same arguments again, now with a dump file present: checking that it can be written must
    // neither empty nor remove it.
    EXPECT_EQ(Run(args), 1);
    EXPECT_EQ(apptest::TempFolder::Read(dump), "old");
}

}  // namespace
