// The cross-promotion window in real headless runs of the game, against a loopback stand-in for
// the maker's servers: a level-up opens the pop-up, the window plays the advert, a tap on it
// reaches the click branch and asks the opener for the store page.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/LoopbackServer.h"
#include "CremaRun.h"
#include "engine/services/HostServices.h"
#include "engine/services/Log.h"
#include "game/MarrowbyMore/Scripts/Core/CrossPromoServer.h"
#include "game/MarrowbyMore/Scripts/Shell/MarrowbyMore.h"

namespace {

using MarrowbyGames::CrossPromo::MarrowbyMore;

// Plays whole headless games against a local web server and judges them by the scene dump, the
// requests received and the captured log. SetUp registers the server's answers, Play writes a save
// and an input script and runs the game on them, and PromoRequests picks out the requests that
// matter here. The runs share one process, so Play first clears the static advert and location.
// Timing is counted in frames: the script names the frame of each tap, and the length of the run
// decides how much of it is seen.
const std::string Promo = "Canvas/Widgets/LevelUp/MarrowbyMore";

// Every path under the folder, folders ending in '/'.
std::set<std::string> Listing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = std::filesystem::relative(e.path(), folder).string();
        names.insert(e.is_directory() ? name + "/" : name);
    }
    return names;
}

// The store's rows, one text a key; "unreadable: WHY" when SQLite cannot read it.
std::string StoreRows(const std::string& file) {
    sqlite3* db = nullptr;
    std::string rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        auto row = [](void* out, int n, char** values, char**) {
            for (int i = 0; i < n; ++i) *static_cast<std::string*>(out) += std::string(values[i] ? values[i] : "null") + " ";
            *static_cast<std::string*>(out) += "\n";
            return 0;
        };
        char* error = nullptr;
        if (sqlite3_exec(db, "SELECT key, type, value FROM prefs ORDER BY key", row, &rows, &error) != SQLITE_OK) {
            rows = std::string("unreadable: ") + (error ? error : "?");
        }
        sqlite3_free(error);
    } else {
        rows = "unreadable: cannot open";
    }
    sqlite3_close(db);
    return rows;
}

// A rollback journal that SQLite plays into whatever store it finds it beside: the first pages of
// another, empty database, caught while a transaction was writing it.
std::string HotJournal(const std::string& scratch) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA page_size=4096; PRAGMA synchronous=OFF; CREATE TABLE t(x); BEGIN; "
                               "INSERT INTO t VALUES(zeroblob(20000));", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string journal = apptest::TempFolder::Read(scratch + "-journal");
    sqlite3_close(db);
    EXPECT_GT(journal.size(), 4096u);
    return journal;
}

class CrossPromoRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        package = engine::HostServices::PackageIdentifier();
        server.server().Get("/json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"status":"success","countryCode":"FR","query":"198.51.100.4"})", "application/json");
        });
        server.server().Get(R"(/ad/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            const nlohmann::json ad = {{"success", true},
                                       {"impUrl", "?campaignId=77"},
                                       {"clickUrl", "?to=market%3A%2F%2Fdetails%3Fid%3Dcom.cremaworks.teatycoon"},
                                       {"data", {{"videoUrl", videoUrl}, {"adTitle", "Tea Tycoon"}, {"adButton", "PLAY"}}}};
            const bool offered = req.matches[1] == "com.cremaworks.coffeefactory" && !videoUrl.empty();
            res.set_content(offered ? ad.dump() : "{}", "application/json");
        });
        server.server().Get(R"(/cp[mc]/([^/]+))", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
        });
        server.server().Get(R"(/videos/(.*))", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            res.set_content(videoBytes, "video/mp4");
        });
        server.Start();
    }

    // A fresh game whose first cup pays ten times level 1's goal, played headless with the script.
    std::map<std::string, nlohmann::json> Play(int frames, const std::string& script, const std::string& name) {
        const std::string data = folder / (name + "-data");
        std::filesystem::create_directories(data);
        folder.Write(name + "-data/CoffeeFactory",
                     R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":50,"conveyorLevel":10,"productionLevel":100,"reloadLevel":100}]})");
        const std::string input = folder.Write(name + ".txt", script);
        const std::string dump = folder / (name + ".json");
        std::vector<std::string> args = {"--headless", "--seed", "7", "--clock", "2026-01-01T12:00:00",
                                         "--data-dir", data, "--frames", std::to_string(frames), "--input", input,
                                         "--dump", dump, "--services-url", server.Url("")};
        EXPECT_EQ(apptest::RunApp(args), 0);
        return apptest::ReadDump(dump);
    }
    std::vector<std::string> PromoRequests() {
        std::vector<std::string> out;
        for (const std::string& t : server.Targets()) {
            if (t.rfind("/rt-revenue-api/", 0) != 0) out.push_back(t);
        }
        return out;
    }

    apptest::TempFolder folder;
    // What the server offers; an empty address: no advert.
    std::mutex mutex;
    std::string videoUrl = "/videos/crema_promo.mp4";
    std::string videoBytes = apptest::TempFolder::Read(CREMA_PROMO_CLIP);
    LoopbackServer server;
    std::string package;
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
    engine::Log::ScopedSink logScope{log};
};

TEST_F(CrossPromoRunTest, ALevelUpPlaysTheAdvertInItsPopupAndATapOpensTheAdvertisedGame) {
    const std::string levelUp = "300 tap Canvas/HUD/LevelBar/Fill/LevelUpButton\n";
    // Before the level-up nothing is asked: the window sits in the closed pop-up.
    auto before = Play(299, levelUp, "before");
    EXPECT_TRUE(PromoRequests().empty());
    EXPECT_FALSE(before[Promo]["activeInHierarchy"]);
    EXPECT_EQ(before[Promo]["crossPromo"]["status"], "Offline");

    auto shown = Play(340, levelUp, "shown");
    EXPECT_TRUE(shown["Canvas/Widgets/LevelUp"]["activeInHierarchy"]);
    EXPECT_EQ(shown[Promo]["crossPromo"]["status"], "Playing");
    EXPECT_EQ(shown[Promo]["crossPromo"]["campaignId"], "77");
    EXPECT_TRUE(shown[Promo + "/Window"]["activeInHierarchy"]);
    EXPECT_EQ(shown[Promo + "/Window/GameTitle"]["text"], "Tea Tycoon");
    EXPECT_EQ(shown[Promo + "/Window/Button/Label"]["text"], "PLAY");
    const std::string where = "ip=198.51.100.4&geo=FR&os=android";
    EXPECT_EQ(PromoRequests(), (std::vector<std::string>{"/json", "/ad/" + package + "?" + where, "/videos/crema_promo.mp4",
                                                         "/cpm/" + package + "?campaignId=77&" + where}));
    EXPECT_TRUE(std::filesystem::exists(folder / "shown-data/videos/crema_promo.mp4"));

    // A tap on the window's button: the click report, and the store page handed to the opener.
    auto clicked = Play(345, levelUp + "338 tap " + Promo + "/Window/Button\n", "clicked");
    const auto requests = PromoRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), "/cpc/" + package + "?campaignId=77&to=market%3a%2f%2fdetails%3fid%3dcom.cremaworks.teatycoon&" + where);
    EXPECT_TRUE(log->Contains("open address market://details?id=com.cremaworks.teatycoon (not opened: no system handler in this run)"));
    EXPECT_TRUE(clicked["Canvas/Widgets/LevelUp"]["activeInHierarchy"]) << "the pop-up stays until a reward is taken";

    // Taking the reward closes the pop-up and the window with it.
    auto taken = Play(350, levelUp + "342 tap Canvas/Widgets/LevelUp/Panel/Collect\n", "taken");
    EXPECT_FALSE(taken[Promo]["activeInHierarchy"]);
    EXPECT_EQ(taken[Promo]["crossPromo"]["status"], "Playing") << "the widget's state waits for the next opening";
}

// The server names the cached file. Whatever it sends, nothing lands beside the saves: each data
// folder ends as one of a run without any advert does, plus at most the video in videos/.
TEST_F(CrossPromoRunTest, AHostileServerWritesNothingBesideTheSaves) {
    const std::string levelUp = "300 tap Canvas/HUD/LevelBar/Fill/LevelUpButton\n";
    LoopbackServer other;   // another host a video address may try to send the download to
    other.server().Get(R"(/v/(.*))", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex);
        res.set_content(videoBytes, "video/mp4");
    });
    other.Start();
    const std::string otherHost = other.Url("").substr(std::string("http://").size());
    const std::string clip = videoBytes;
    const std::string journal = HotJournal(folder / "scratch.sqlite");

    videoUrl.clear();
    Play(340, levelUp, "quiet");
    const std::set<std::string> quiet = Listing(folder / "quiet-data");
    const std::string rows = StoreRows(folder / "quiet-data/prefs.sqlite");
    ASSERT_TRUE(quiet.count("prefs.sqlite") && quiet.count("CoffeeFactory"));
    ASSERT_EQ(rows.find("unreadable"), std::string::npos) << rows;

    struct Case {
        std::string videoUrl;
        std::string bytes;
        const char* cached;   // the name in videos/; null: refused
    };
    const Case cases[] = {
        {"/videos/prefs.sqlite-journal", journal, nullptr},
        {"/videos/backups", clip, nullptr},
        {"/videos/CoffeeFactory", clip, nullptr},
        {"/videos/.hidden.mp4", clip, nullptr},
        {"/videos/" + std::string(97, 'x') + ".mp4", clip, nullptr},
        {"/videos/clip.png", clip, nullptr},
        {"/videos/..%2Fprefs.sqlite-journal", journal, nullptr},
        {"/videos/a\\..\\b.mp4", clip, nullptr},
        {"@" + otherHost + "/v/clip.mp4", clip, nullptr},
        {"//" + otherHost + "/v/clip.mp4", clip, nullptr},
        {"/videos/a/../b.mp4", clip, "b.mp4"},
        {"/videos/clip.mp4", clip, "clip.mp4"},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.videoUrl);
        {
            std::lock_guard lock(mutex);
            videoUrl = c.videoUrl;
            videoBytes = c.bytes;
        }
        log->Clear();
        const std::string name = "hostile" + std::to_string(run++);
        const auto before = server.Targets().size();
        // An older version's cache beside the saves stays as it is, and is not played.
        std::filesystem::create_directories(folder / (name + "-data"));
        folder.Write(name + "-data/clip.mp4", "an old cached video");
        auto dump = Play(340, levelUp, name);

        std::set<std::string> expected = quiet;
        expected.insert("clip.mp4");
        if (c.cached) {
            expected.insert("videos/");
            expected.insert(std::string("videos/") + c.cached);
        }
        EXPECT_EQ(Listing(folder / (name + "-data")), expected);
        EXPECT_EQ(apptest::TempFolder::Read(folder / (name + "-data/clip.mp4")), "an old cached video");
        EXPECT_EQ(StoreRows(folder / (name + "-data/prefs.sqlite")), rows) << "the store is intact";
        EXPECT_TRUE(other.Targets().empty());
        if (c.cached) {
            EXPECT_EQ(dump[Promo]["crossPromo"]["status"], "Playing");
            EXPECT_EQ(apptest::TempFolder::Read(folder / (name + "-data/videos/" + c.cached)), clip);
        } else {
            // Quiet, as when no advert came: one line says why, nothing is fetched.
            EXPECT_EQ(dump[Promo]["crossPromo"]["status"], "Loading");
            EXPECT_FALSE(dump[Promo + "/Window"]["activeInHierarchy"]);
            size_t refused = 0;
            for (const auto& e : log->Entries()) refused += e.line.rfind("Video download refused: ", 0) == 0;
            EXPECT_EQ(refused, 1u);
            const auto targets = server.Targets();
            for (size_t i = before; i < targets.size(); ++i) EXPECT_EQ(targets[i].find("/videos"), std::string::npos) << targets[i];
        }
    }
}

TEST_F(CrossPromoRunTest, WithoutTheServicesAddressTheWindowAsksNothing) {
    const std::string data = folder / "quiet-data";
    // The same level-up as above but without --services-url. 400 frames leave a hundred after the
    // tap in which a request could show up.
    std::vector<std::string> args = {"--headless", "--data-dir", data, "--frames", "400", "--input",
                                     folder.Write("quiet.txt", "300 tap Canvas/HUD/LevelBar/Fill/LevelUpButton\n")};
    std::filesystem::create_directories(data);
    folder.Write("quiet-data/CoffeeFactory",
                 R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":50,"conveyorLevel":10,"productionLevel":100,"reloadLevel":100}]})");
    EXPECT_EQ(apptest::RunApp(args), 0);
    // Checks the unfiltered list, so requests under /rt-revenue-api/ would fail it too.
    EXPECT_TRUE(server.Targets().empty());
    // Shows that the window was reached and stayed off by choice. An empty request list alone
    // would also fit a pop-up that never opened.
    EXPECT_TRUE(log->Contains("Cross-promotion off: no server address set"));
}

}  // namespace
