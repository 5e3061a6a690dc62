// The cross-promotion window in real headless runs of the game, against a loopback stand-in for
// the maker's servers: a level-up opens the pop-up, the window plays the advert, a tap on it
// reaches the click branch and asks the opener for the store page.
#include <gtest/gtest.h>

#include <map>
#include <memory>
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

class CrossPromoRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        package = engine::HostServices::PackageIdentifier();
        server.server().Get("/json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"status":"success","countryCode":"FR","query":"198.51.100.4"})", "application/json");
        });
        // The captured path part is the package name. A request under another name gets an empty
        // object, which is no advert, so the window would not play.
        server.server().Get(R"(/ad/([^/]+))", [](const httplib::Request& req, httplib::Response& res) {
            const nlohmann::json ad = {{"success", true},
                                       {"impUrl", "?campaignId=77"},
                                       {"clickUrl", "?to=market%3A%2F%2Fdetails%3Fid%3Dcom.cremaworks.teatycoon"},
                                       {"data", {{"videoUrl", "/videos/crema_promo.mp4"}, {"adTitle", "Tea Tycoon"}, {"adButton", "PLAY"}}}};
            res.set_content(req.matches[1] == "com.cremaworks.coffeefactory" ? ad.dump() : "{}", "application/json");
        });
        // One pattern answers both reports: /cpm/ for an impression and /cpc/ for a click.
        server.server().Get(R"(/cp[mc]/([^/]+))", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
        });
        server.server().Get("/videos/crema_promo.mp4", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(apptest::TempFolder::Read(CREMA_PROMO_CLIP), "video/mp4");
        });
        // Started last, so all routes are in place before the first request.
        server.Start();
    }

    // A fresh game whose first cup pays ten times level 1's goal, played headless with the script.
    std::map<std::string, nlohmann::json> Play(int frames, const std::string& script, const std::string& name) {
        // Both are static and would outlive a run. With the location kept, the next run would skip
        // its /json request and the expected list would not match.
        MarrowbyMore::CurrentAd = {};
        MarrowbyGames::CrossPromo::Core::CrossPromoServer::Analytics::UserGeoData = {};
        // A data folder for each name: a run does not find the save or the cached video of
        // another.
        const std::string data = folder / (name + "-data");
        std::filesystem::create_directories(data);
        folder.Write(name + "-data/CoffeeFactory",
                     R"({"coffeeMachines":[{"state":1,"resourceType":0,"revenueLevel":50,"conveyorLevel":10,"productionLevel":100,"reloadLevel":100}]})");
        const std::string input = folder.Write(name + ".txt", script);
        const std::string dump = folder / (name + ".json");
        // The fixed seed and clock make the run repeatable, so that frame numbers in the script
        // keep their meaning.
        std::vector<std::string> args = {"--headless", "--seed", "7", "--clock", "2026-01-01T12:00:00",
                                         "--data-dir", data, "--frames", std::to_string(frames), "--input", input,
                                         "--dump", dump, "--services-url", server.Url("")};
        EXPECT_EQ(apptest::RunApp(args), 0);
        return apptest::ReadDump(dump);
    }
    std::vector<std::string> PromoRequests() {
        std::vector<std::string> out;
        // rfind with position 0 matches only at the start, so this drops the targets under
        // /rt-revenue-api/ and keeps the order of the rest.
        for (const std::string& t : server.Targets()) {
            if (t.rfind("/rt-revenue-api/", 0) != 0) out.push_back(t);
        }
        return out;
    }

    apptest::TempFolder folder;
    LoopbackServer server;
    std::string package;
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
    // Declared after log, since members are initialised in order and this one needs the sink. It
    // is also destroyed first.
    engine::Log::ScopedSink logScope{log};
};

TEST_F(CrossPromoRunTest, ALevelUpPlaysTheAdvertInItsPopupAndATapOpensTheAdvertisedGame) {
    // The tap is due at frame 300. A run of 299 frames ends before it, and one of 340 leaves about
    // forty frames for the requests and the window.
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
    // The order matters: the location comes first because the advert request carries it, and the
    // impression comes last, after the video has been fetched.
    EXPECT_EQ(PromoRequests(), (std::vector<std::string>{"/json", "/ad/" + package + "?" + where, "/videos/crema_promo.mp4",
                                                         "/cpm/" + package + "?campaignId=77&" + where}));
    // The cached file takes the last part of the video address as its name.
    EXPECT_TRUE(std::filesystem::exists(folder / "shown-data/crema_promo.mp4"));

    // A tap on the window's button: the click report, and the store page handed to the opener.
    auto clicked = Play(345, levelUp + "338 tap " + Promo + "/Window/Button\n", "clicked");
    const auto requests = PromoRequests();
    // Ends the test on an empty list, where back() would be undefined.
    ASSERT_FALSE(requests.empty());
    // The advert wrote the target with %3A%2F%2F and the report has %3a%2f%2f, so an exact
    // comparison needs the lower-case escapes.
    EXPECT_EQ(requests.back(), "/cpc/" + package + "?campaignId=77&to=market%3a%2f%2fdetails%3fid%3dcom.cremaworks.teatycoon&" + where);
    EXPECT_TRUE(log->Contains("open address market://details?id=com.cremaworks.teatycoon (not opened: no system handler in this run)"));
    EXPECT_TRUE(clicked["Canvas/Widgets/LevelUp"]["activeInHierarchy"]) << "the pop-up stays until a reward is taken";

    // Taking the reward closes the pop-up and the window with it.
    auto taken = Play(350, levelUp + "342 tap Canvas/Widgets/LevelUp/Panel/Collect\n", "taken");
    EXPECT_FALSE(taken[Promo]["activeInHierarchy"]);
    EXPECT_EQ(taken[Promo]["crossPromo"]["status"], "Playing") << "the widget's state waits for the next opening";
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
