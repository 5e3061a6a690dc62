// The real crema program stopped with SIGKILL right after each file step (rename, unlink, fsync) of
// its saves and of a restore, through a preloaded shim that counts the steps: whatever step the
// kill follows, the next start holds a pair of saves that a run without a crash could have left.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CremaRun.h"
#include "engine/services/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Clock = "2026-01-01T12:00:00";

class CrashStepTest : public ::testing::Test {
protected:
    // Runs crema with the shim, killed after the nth step on a file of the data folder (0: never).
    // Returns the number of steps when the run ended by itself, -1 when it was killed.
    long RunKilledAfter(long n, const std::vector<std::string>& args) {
        const std::string counted = folder / "steps.txt";
        std::error_code ec;
        fs::remove(counted, ec);
        std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
        // The shim comes before the sanitizer's runtime in the list of libraries.
        asan += std::string(asan.empty() ? "" : ":") + "verify_asan_link_order=0";
        std::string cmd = "env LD_PRELOAD=" + Quoted(CREMA_KILL_SHIM) + " CREMA_KILL_DIR=" + Quoted(data) +
                          " CREMA_KILL_AFTER=" + std::to_string(n) + " CREMA_KILL_COUNT=" + Quoted(counted) +
                          " ASAN_OPTIONS=" + Quoted(asan) + " " + Quoted(CREMA_BINARY);
        for (const auto& a : args) cmd += " " + Quoted(a);
        cmd += " >/dev/null 2>" + Quoted(folder / "killed-err.txt");
        const int status = std::system(cmd.c_str());
        if (!fs::exists(counted)) return -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << apptest::TempFolder::Read(folder / "killed-err.txt");
        return std::stol(apptest::TempFolder::Read(counted));
    }
    static std::string Quoted(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
    // The store as the next start reads it.
    std::map<std::string, std::string> Prefs() {
        const apptest::ProgramRun run = apptest::RunProgram(folder, {"--dump-prefs", "--data-dir", data});
        EXPECT_EQ(run.status, 0) << run.err;
        std::map<std::string, std::string> prefs;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
            prefs[line.substr(0, tab1)] = line.substr(tab2 + 1);
        }
        return prefs;
    }
    // Of the first stage; an empty file is the default factory, not saved yet.
    int RevenueLevel() const {
        const std::string text = apptest::TempFolder::Read(data + "/CoffeeFactory");
        return text.empty() ? 1 : nlohmann::json::parse(text)["coffeeMachines"][0]["revenueLevel"].get<int>();
    }
    void Start() {
        const apptest::ProgramRun run =
            apptest::RunProgram(folder, {"--headless", "--frames", "1", "--clock", Clock, "--data-dir", data});
        ASSERT_EQ(run.status, 0) << run.err;
    }
    void ExpectNoLeftovers() const {
        for (const auto& e : fs::directory_iterator(data)) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
            EXPECT_EQ(name.find(".restoring"), std::string::npos) << name;
            EXPECT_EQ(name.find("restore.committed"), std::string::npos) << name;
            EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
            EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
        }
    }
    // A folder of saves to start each trial from.
    void Snapshot() {
        fs::remove_all(template_);
        fs::copy(data, template_, fs::copy_options::recursive);
    }
    void FromSnapshot() {
        fs::remove_all(data);
        fs::copy(template_, data, fs::copy_options::recursive);
    }

    apptest::TempFolder folder;
    const std::string data = folder / "data";
    const std::string template_ = folder / "template";
};

// An upgrade bought at frame 5 of a short run, killed after each step of its start, its save
// and its quit: never an upgrade that no commit paid for, never a price paid for an upgrade the
// factory lacks. Money earned since counts in both Money and TotallyEarned, so Money less
// TotallyEarned is what the player had less what was bought.
TEST_F(CrashStepTest, AnUpgradeAndItsPriceAgreeAfterAKillAtAnyStepOfTheSave) {
    const std::string script = folder.Write("up.txt", "5 tap Canvas/Floor/Viewport/Content/Stage1/Open/RevenueUp\n");
    const std::vector<std::string> args = {"--headless", "--seed", "7", "--clock", Clock, "--data-dir", data,
                                           "--input", script, "--frames", "7"};
    fs::create_directories(data);
    {
        engine::KeyValueStore store(data + "/prefs.sqlite");
        store.SetFloat("Money", 1e6f);
        store.SetInt("Level", 1);
        store.Save();
    }
    Snapshot();
    auto moneyLessEarned = [&] {
        auto prefs = Prefs();
        const double earned = prefs.count("TotallyEarned") ? std::stod(prefs["TotallyEarned"]) : 0.0;
        return std::stod(prefs["Money"]) - earned;
    };

    const long steps = RunKilledAfter(0, args);
    ASSERT_GT(steps, 5);
    ASSERT_EQ(RevenueLevel(), 2) << apptest::TempFolder::Read(folder / "killed-err.txt");
    const double afterPrice = moneyLessEarned();
    ASSERT_LT(afterPrice, 1e6);

    for (long n = 1; n <= steps; ++n) {
        SCOPED_TRACE("killed after step " + std::to_string(n) + " of " + std::to_string(steps));
        FromSnapshot();
        RunKilledAfter(n, args);
        Start();
        const int level = RevenueLevel();
        const double money = moneyLessEarned();
        if (level == 2) EXPECT_EQ(money, afterPrice) << "the upgrade without its price";
        else EXPECT_EQ(money, 1e6) << "a price paid for level " << level;
        ExpectNoLeftovers();
    }
}

// A restore killed after each of its file steps: the next start holds the saves from before it or
// the backup's, never the backup's store with today's factory, and no staging file is left.
TEST_F(CrashStepTest, AnInterruptedRestoreLeavesOneWholePair) {
    fs::create_directories(data);
    auto writePair = [&](float money, int level) {
        const std::string factory = "{\"coffeeMachines\":[{\"state\":1,\"resourceType\":0,\"revenueLevel\":" +
                                    std::to_string(level) +
                                    ",\"conveyorLevel\":1,\"productionLevel\":1,\"reloadLevel\":1}]}";
        engine::KeyValueStore store(data + "/prefs.sqlite");
        store.SetFloat("Money", money);
        store.SetString("CoffeeFactory", factory);
        store.Save();
        folder.Write("data/CoffeeFactory", factory);
    };
    writePair(100, 1);
    Start();   // backs the pair up as backup 1
    writePair(555, 7);
    Snapshot();
    const std::vector<std::string> args = {"--restore-backup", "1", "--clock", Clock, "--data-dir", data};

    const long steps = RunKilledAfter(0, args);
    ASSERT_GT(steps, 3);
    ASSERT_EQ(RevenueLevel(), 1);
    ASSERT_EQ(Prefs()["Money"], "100");

    for (long n = 1; n <= steps; ++n) {
        SCOPED_TRACE("killed after step " + std::to_string(n) + " of " + std::to_string(steps));
        FromSnapshot();
        RunKilledAfter(n, args);
        const std::string money = Prefs()["Money"];   // a start: it finishes or drops the restore
        const int level = RevenueLevel();
        if (level == 1) EXPECT_EQ(money, "100") << "the backup's factory with today's store";
        else EXPECT_EQ(money, "555") << "today's factory (level " << level << ") with the backup's store";
        ExpectNoLeftovers();
    }
}

}  // namespace
