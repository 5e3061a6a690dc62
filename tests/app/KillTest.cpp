// The real crema program killed with SIGKILL, as a crash or a closed laptop lid would end it: what
// the next start finds in the store and the factory file.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Display.h"
#include "CremaRun.h"
#include "engine/services/KeyValueStore.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using apptest::DisplayAvailable;

// One crema process; killed with SIGKILL when the test ends early.
class Crema {
public:
    Crema(const std::vector<std::string>& args, const std::string& errFile) {
        std::vector<std::string> all = {CREMA_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, all[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Crema() {
        if (pid_ > 0) Kill();
    }
    bool started() const { return pid_ > 0; }
    bool Running() {
        int status = 0;
        if (pid_ <= 0) return false;
        if (waitpid(pid_, &status, WNOHANG) == 0) return true;
        pid_ = -1;
        return false;
    }
    void Kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// Checks `done` every 10 ms until it holds or `limit` has passed.
bool PollUntil(std::chrono::milliseconds limit, const std::function<bool()>& done) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// A float value of the store, read the way another program would while crema runs; nullopt when
// the key is not there yet or the file is busy this instant.
std::optional<double> StoredFloat(const std::string& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<double> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_double(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

class KillTest : public ::testing::Test {
protected:
    // Runs crema to its end (headless); returns its exit status, its stdout in out, stderr in err.
    int RunToEnd(const std::vector<std::string>& args) {
        apptest::ProgramRun run = apptest::RunProgram(folder, args);
        out = run.out;
        err = run.err;
        return run.status;
    }
    // The stored preferences as the next start reads them.
    std::map<std::string, std::string> NextStartPrefs() {
        EXPECT_EQ(RunToEnd({"--dump-prefs", "--data-dir", data}), 0) << err;
        std::map<std::string, std::string> prefs;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
            prefs[line.substr(0, tab1)] = line.substr(tab2 + 1);
        }
        return prefs;
    }
    nlohmann::json Machine(int index) const {
        return nlohmann::json::parse(apptest::TempFolder::Read(data + "/CoffeeFactory"))["coffeeMachines"][index];
    }
    void Prepare(float money, const std::string& factory) {
        fs::create_directories(data);
        engine::KeyValueStore store(data + "/prefs.sqlite");
        store.SetFloat("Money", money);
        store.SetInt("Level", 1);
        store.Save();
        if (!factory.empty()) folder.Write("data/CoffeeFactory", factory);
    }

    apptest::TempFolder folder;
    const std::string data = folder / "data";
    std::string out, err;
};

// Killed right after an upgrade: the factory file has the new level, so the store must have the
// money it cost. Money earned since counts in both Money and TotallyEarned, so Money minus
// TotallyEarned is what the player had minus what the upgrade cost, whenever the kill lands.
TEST_F(KillTest, AnUpgradeAndItsPriceSurviveAKillJustAfterIt) {
    const std::string script = folder.Write("up.txt", "5 tap Canvas/Floor/Viewport/Content/Stage1/Open/RevenueUp\n");
    auto moneyLessEarned = [&] {
        auto prefs = NextStartPrefs();
        const double earned = prefs.count("TotallyEarned") ? std::stod(prefs["TotallyEarned"]) : 0.0;
        return std::stod(prefs["Money"]) - earned;
    };
    // What a run that ends well stores: the money less the price.
    Prepare(1e6f, "");
    ASSERT_EQ(RunToEnd({"--headless", "--seed", "7", "--data-dir", data, "--input", script, "--frames", "7"}), 0) << err;
    ASSERT_EQ(Machine(0)["revenueLevel"], 2);
    const double afterPrice = moneyLessEarned();
    ASSERT_LT(afterPrice, 1e6);

    fs::remove_all(data);
    Prepare(1e6f, "");
    // Windowed, a frame takes a few milliseconds, so the kill lands well before the periodic save.
    std::vector<std::string> args = {"--seed", "7", "--data-dir", data, "--input", script, "--frames", "100000000"};
    if (!DisplayAvailable()) args.insert(args.begin(), "--headless");
    Crema crema(args, folder / "killed.txt");
    ASSERT_TRUE(crema.started());
    ASSERT_TRUE(PollUntil(std::chrono::seconds(60), [&] {
        std::error_code ec;
        const auto size = fs::file_size(data + "/CoffeeFactory", ec);
        return !ec && size > 0 && Machine(0)["revenueLevel"] == 2;
    })) << apptest::TempFolder::Read(folder / "killed.txt");
    // The crash comes half a second after the upgrade, as a player would see it: long after the
    // store's own commit (milliseconds), well before the next periodic save (5 s of play).
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(crema.Running());
    crema.Kill();

    EXPECT_EQ(Machine(0)["revenueLevel"], 2);
    EXPECT_EQ(moneyLessEarned(), afterPrice);
    EXPECT_EQ(NextStartPrefs()["Stats.UpgradesBought"], "1") << "the statistics keep up with the factory";
    EXPECT_FALSE(fs::exists(data + "/CoffeeFactory.tmp"));
}

// A minute of play, then a kill: the store was never more than a few seconds behind the game.
TEST_F(KillTest, AMinuteOfPlayKilledLosesOnlyTheLastSeconds) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display (DISPLAY unset, SDL_VIDEODRIVER not offscreen)";
    // Fast machines, so that money changes many times a second.
    Prepare(0, R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":1,"conveyorLevel":100,"productionLevel":100,"reloadLevel":100}]})");
    const std::string store = data + "/prefs.sqlite";
    // Windowed without --frames: the game runs in real time, as played by hand.
    Crema crema({"--seed", "7", "--data-dir", data}, folder / "played.txt");
    ASSERT_TRUE(crema.started());

    // When the stored total changed, in seconds since the first change.
    std::vector<double> changes;
    std::optional<double> last;
    Clock::time_point first;
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(65)) {
        ASSERT_TRUE(crema.Running()) << apptest::TempFolder::Read(folder / "played.txt");
        const std::optional<double> now = StoredFloat(store, "TotallyEarned");
        if (now && now != last) {
            if (changes.empty()) first = Clock::now();
            changes.push_back(std::chrono::duration<double>(Clock::now() - first).count());
            last = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const double killedAt = std::chrono::duration<double>(Clock::now() - first).count();
    crema.Kill();

    ASSERT_GE(changes.size(), 2u) << "the store was not saved during play";
    EXPECT_GT(killedAt, 45.0);
    // Saved every 5 s of play; a slow frame or poll may add a little.
    const double slack = 2.5;
    for (size_t i = 1; i < changes.size(); ++i)
        EXPECT_LE(changes[i] - changes[i - 1], 5.0 + slack) << "between saves " << i - 1 << " and " << i;
    EXPECT_LE(killedAt - changes.back(), 5.0 + slack);

    // The next start reads what was last saved, with nothing set aside.
    auto prefs = NextStartPrefs();
    EXPECT_EQ(std::stod(prefs["TotallyEarned"]), *last);
    EXPECT_GT(std::stod(prefs["Money"]), 0.0);
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
}

// A second game on a folder in use refuses at once and touches nothing.
TEST_F(KillTest, ASecondGameOnTheSameFolderRefuses) {
    Prepare(50, "");
    Crema first({"--headless", "--seed", "7", "--data-dir", data, "--frames", "100000000"}, folder / "first.txt");
    ASSERT_TRUE(first.started());
    // The first has taken the lock once its factory file exists.
    ASSERT_TRUE(PollUntil(std::chrono::seconds(60), [&] { return fs::exists(data + "/CoffeeFactory"); }));
    // The first one's own saves come and go with their journal.
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename() != "prefs.sqlite-journal") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = listing();

    const std::string dump = folder / "second.json";
    EXPECT_EQ(RunToEnd({"--headless", "--data-dir", data, "--frames", "5", "--dump", dump}), 1);
    EXPECT_EQ(err, "crema: the data folder " + data + " is in use by another crema\n");
    EXPECT_FALSE(fs::exists(dump));
    EXPECT_EQ(RunToEnd({"--dump-prefs", "--data-dir", data}), 1);
    EXPECT_TRUE(first.Running());
    first.Kill();

    EXPECT_EQ(listing(), before);
    // Once the first is gone, the folder is free again.
    EXPECT_EQ(RunToEnd({"--dump-prefs", "--data-dir", data}), 0) << err;
}

}  // namespace
