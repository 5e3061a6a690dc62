// The cross-promotion widget against a real server on 127.0.0.1, through the run's web client,
// with real files in a data folder and the real video decoder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../engine/SceneServices.h"
#include "../platform/LoopbackServer.h"
#include "TempFolder.h"
#include "app/HttpService.h"
#include "engine/net/HttpClient.h"
#include "engine/services/HostServices.h"
#include "engine/services/RecordingAddressOpener.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "game/MarrowbyMore/Scripts/Core/CrossPromoServer.h"
#include "game/MarrowbyMore/Scripts/Shell/MarrowbyMore.h"
#include "game/State/CrossPromoState.h"
#include "platform/FfmpegVideoSource.h"

namespace {

using MarrowbyGames::CrossPromo::MarrowbyMore;
using Status = MarrowbyMore::CrossPromoStatusType;
using MarrowbyGames::CrossPromo::Core::CrossPromoServer;

// SetUp hands this to the host as the package identifier, and it comes back as the path segment of
// the /ad/, /cpm/ and /cpc/ requests, so the expected targets are built from it.
const std::string Package = "com.example.game";
// The query text the widget should make from the default geoBody: its "query" field becomes ip,
// its "countryCode" becomes geo. Change one and the other must follow, or the exact target
// comparisons fail.
const std::string Location = "ip=203.0.113.7&geo=DE&os=android";
const std::string AdTarget = "/ad/" + Package + "?" + Location;
const std::string Advert =
    R"({"success":true,"impUrl":"?campaignId=42&x=1","clickUrl":"to=market%3A%2F%2Fdetails%3Fid%3Dcom.example.game",)"
    R"("data":{"videoUrl":"/videos/promo1.mp4","adTitle":"Tea Tycoon","adButton":"PLAY"}})";

// GoogleTest builds a fresh fixture for each test, so answers, folder and recorded requests start
// over every time. Within one test they add up, which is why the looping tests count from a
// remembered total or clear the log between cases.
class CrossPromoTest : public ::testing::Test {
protected:
    enginetest::SceneServices services;
    // Refers into services, so services has to be declared before it.
    engine::Scene& scene = *services.scene;
    apptest::TempFolder folder;
    LoopbackServer server;
    // Optional because it can only be built in SetUp, once the server has been started.
    std::optional<app::HttpService> http;
    engine::ServiceSlot<engine::VideoSource>::Scoped video{std::make_shared<platform::FfmpegVideoSource>()};

    // What the server answers; set before the widget asks.
    std::mutex mutex;
    // The route handlers keep references to these status and body fields, not copies, so assigning
    // a field changes the next answer. The handlers run on the server's threads; once requests may
    // be under way, a test takes the mutex before it assigns.
    int geoStatus = 200;
    std::string geoBody = R"({"status":"success","countryCode":"DE","query":"203.0.113.7","isp":"x"})";
    int adStatus = 200;
    std::string adBody = Advert;
    int videoStatus = 200;
    // Served as the download and later compared byte for byte with the cached file.
    std::string videoBytes = apptest::TempFolder::Read(CREMA_PROMO_CLIP);
    // When true, the video handler holds its answer back until OpenVideoGate is called, which lets
    // a test act in the middle of a download.
    bool videoGated = false;
    std::promise<void> videoGate;
    // Must come after videoGate, whose future it takes; get_future may be called only once on a
    // promise. It is shared so that several video requests can wait on the same gate.
    std::shared_future<void> videoOpen = videoGate.get_future().share();
    bool gateOpened = false;
    // While true, every frame waits for the open requests. A test that gates the video must turn
    // it off, or the frame would wait for a download that only the test's next lines can release.
    bool settle = true;
    // Answer for both report routes, /cpm/ and /cpc/.
    int okStatus = 200;
    std::string okBody = "ok";

    MarrowbyMore* widget = nullptr;
    engine::GameObject* window = nullptr;
    engine::VideoPlayer* player = nullptr;
    engine::Text* title = nullptr;
    engine::Text* buttonTitle = nullptr;

    void SetUp() override {
        // A missing or empty clip would otherwise show up much later, as a playback failure that
        // looks like the widget's.
        ASSERT_GT(videoBytes.size(), 1000u) << "the build's promotional clip";
        engine::HostServices::SetDataFolder(folder.path().string());
        engine::HostServices::SetPackageIdentifier(Package);
        // Offline, no advert, no location: what a new run starts from.
        services.host().Install<CrossPromoState>(std::make_shared<CrossPromoState>());

        // Builds a handler that looks up status and body anew on each request. Both are taken by
        // reference and must be fields that outlive the call; type is copied as a pointer, which
        // is fine for the string literals passed here.
        auto answer = [this](int& status, std::string& body, const char* type) {
            return [this, &status, &body, type](const httplib::Request&, httplib::Response& res) {
                std::lock_guard lock(mutex);
                res.status = status;
                res.set_content(body, type);
            };
        };
        server.server().Get("/json", answer(geoStatus, geoBody, "application/json"));
        // The pattern is matched against the path alone, without the query, so one route serves a
        // package with whatever location follows the question mark.
        server.server().Get(R"(/ad/([^/]+))", answer(adStatus, adBody, "application/json"));
        server.server().Get(R"(/cpm/([^/]+))", answer(okStatus, okBody, "text/plain"));
        server.server().Get(R"(/cpc/([^/]+))", answer(okStatus, okBody, "text/plain"));
        server.server().Get(R"(/videos/([^/]+))", [this](const httplib::Request&, httplib::Response& res) {
            bool gated;
            {
                // The flag is copied in a scope of its own so that the mutex is free again before
                // the wait. Waiting with it held would block the other handlers and any test line
                // that sets an answer.
                std::lock_guard lock(mutex);
                gated = videoGated;
            }
            // The limit keeps a gate that is never opened from hanging the run.
            if (gated) videoOpen.wait_for(std::chrono::seconds(10));
            // Status and bytes are read after the wait, so the answer reflects what the test set
            // while the request was held.
            std::lock_guard lock(mutex);
            res.status = videoStatus;
            res.set_content(videoBytes, "video/mp4");
        });
        server.Start();
        http.emplace(services.host(), "");
        // As in a stepped run: each frame waits for its requests, so game time and the network keep
        // in step however busy the machine is.
        scene.AddIoPoll([this] {
            // Poll runs on every frame; Settle follows only while the flag is on, so a test can
            // switch the waiting off between two frames.
            http->Poll();
            if (settle) http->Settle();
        });

        // The widget as the level-up pop-up holds it.
        engine::GameObject& root = scene.CreateObject("MarrowbyMore");
        widget = &root.AddComponent<MarrowbyMore>();
        // Both addresses are the bare server root; the widget itself appends /json, /ad/, /cpm/
        // and /cpc/.
        widget->ServerAdress = server.Url("");
        widget->GeoLocationAdress = server.Url("");
        // A child of the widget's object, and the parent of video, title and button. Its
        // activeSelf is what the tests read as "the widget is showing".
        window = &scene.CreateObject("Window", &root);
        engine::GameObject& videoObject = scene.CreateObject("Video", window);
        auto& image = videoObject.AddComponent<engine::RawImage>();
        player = &videoObject.AddComponent<engine::VideoPlayer>();
        player->targetImage = &image;
        title = &scene.CreateObject("Title", window).AddComponent<engine::Text>();
        buttonTitle = &scene.CreateObject("Button", window).AddComponent<engine::Text>();
        // The references are wired by hand before scene.Start(), so the widget has them all when
        // it first runs.
        widget->CrossPromoPlayer = player;
        widget->VideoPlayerWindow = window;
        widget->GameTitle = title;
        widget->ButtonTitle = buttonTitle;
        scene.Start();
    }

    // Also runs after a failed ASSERT, so a handler still waiting at the gate is released instead
    // of sitting out its ten seconds.
    void TearDown() override { OpenVideoGate(); }

    void OpenVideoGate() {
        // Setting a promise twice throws, and a test that opened the gate itself gets here again
        // through TearDown.
        if (!gateOpened) videoGate.set_value();
        gateOpened = true;
    }

    // Frames until the condition holds; bounded real time, as libcurl counts it.
    template <class F>
    bool FramesUntil(F done) {
        // The limit is real time, while the frames advance game time by 1/60 s each. The condition
        // is tested before the first step, so one that already holds returns true without running
        // a frame.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            scene.Step(1.0f / 60);
        }
        return true;
    }
    // Game time, not real time: 60 frames are one second for the widget's timers.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Step(1.0f / 60);
    }
    // Frames until the server has received `count` requests and answered them.
    bool UntilRequests(size_t count) {
        return FramesUntil([&] { return server.Targets().size() >= count && engine::HttpClient::Current()->InFlight() == 0; });
    }
    // Waiting for the status alone could stop at a value the launch is only passing through; with
    // no request in flight as well, the answer has been received.
    bool LaunchedTo(Status status) {
        widget->Launch();
        return FramesUntil([&] { return MarrowbyMore::CrossPromoStatus() == status && engine::HttpClient::Current()->InFlight() == 0; });
    }
    // Where "/videos/promo1.mp4" must land: the last part of the address, inside a videos folder
    // under the data folder.
    std::string Cached() const { return folder / "videos/promo1.mp4"; }
    size_t Count(const std::string& prefix) {
        size_t n = 0;
        // rfind from position 0 can only match at the start, so this is a starts-with test; each
        // true adds one.
        for (const std::string& t : server.Targets()) n += t.rfind(prefix, 0) == 0;
        return n;
    }
    bool Logged(const std::string& line) const { return services.log->Contains(line); }
};


TEST_F(CrossPromoTest, ALaunchAsksWhereItIsFetchesTheAdvertCachesItsVideoPlaysItAndReportsTheImpression) {
    ASSERT_TRUE(LaunchedTo(Status::Playing));
    ASSERT_TRUE(UntilRequests(4));
    // The order matters as much as the content: location first, because the advert request carries
    // it, and the impression last, after the video. The x=1 of impUrl is gone from the report.
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/json", AdTarget, "/videos/promo1.mp4",
                                                          "/cpm/" + Package + "?campaignId=42&" + Location}));
    EXPECT_TRUE(Logged("Server Request: " + server.Url(AdTarget)));
    EXPECT_TRUE(Logged("Server Responce: " + Advert));
    EXPECT_EQ(MarrowbyMore::CurrentAd().CampaignID(), "42");

    // Shown: the window, the titles, the video from the cache, which holds the server's bytes.
    EXPECT_TRUE(window->activeSelf());
    EXPECT_EQ(title->text(), "Tea Tycoon");
    EXPECT_EQ(buttonTitle->text(), "PLAY");
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->url, Cached());
    EXPECT_EQ(apptest::TempFolder::Read(Cached()), videoBytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "videos/ alone";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "videos"), {}), 1) << "no temporary left";
    // Half a second of game time, enough for the player to move past its first frame.
    Frames(30);
    EXPECT_GT(player->framesShown(), 1);

    // Play while it plays (or loads) does nothing.
    widget->Play();
    // CrossPromoStatus() hands out a reference, so the test can force Loading here, and it puts
    // Playing back before the click below.
    MarrowbyMore::CrossPromoStatus() = Status::Loading;
    widget->Play();
    MarrowbyMore::CrossPromoStatus() = Status::Playing;
    Frames(10);
    EXPECT_EQ(server.Targets().size(), 4u);

    // The click reports the campaign and the target as the server wrote it, and opens the store.
    widget->Click();
    ASSERT_TRUE(UntilRequests(5));
    // The advert spells the escapes with capitals, %3A%2F%2F, and the report is expected in small
    // letters, %3a%2f%2f; the comparison is exact.
    EXPECT_EQ(server.Targets()[4], "/cpc/" + Package +
                                       "?campaignId=42&to=market%3a%2f%2fdetails%3fid%3dcom.example.game&" + Location);
    EXPECT_EQ(services.opener->Opened(), std::vector<std::string>{"market://details?id=com.example.game"});

    // Again from the start: the location is kept, the video is not fetched again.
    widget->Hide();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(MarrowbyMore::CrossPromoStatus(), Status::Offline);
    widget->Play();
    ASSERT_TRUE(FramesUntil([&] { return MarrowbyMore::CrossPromoStatus() == Status::Playing; }));
    // Five requests so far, plus a second advert and a second impression.
    ASSERT_TRUE(UntilRequests(7));
    EXPECT_EQ(Count("/json"), 1u);
    EXPECT_EQ(Count("/videos/"), 1u);
    EXPECT_EQ(Count("/ad/"), 2u);
    EXPECT_EQ(Count("/cpm/"), 2u);
}

TEST_F(CrossPromoTest, WithoutALocationEveryRequestCarriesTheFallback) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // The first body is a valid location, so only its status 500 can cause the fallback; the other
    // three arrive with 200 and fail on content.
    const Case cases[] = {
        {"server error", 500, R"({"status":"success","countryCode":"DE","query":"203.0.113.7"})"},
        {"not JSON", 200, "<html>rate limited</html>"},
        {"not an object", 200, R"(["DE"])"},
        {"an empty object", 200, "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The location is kept for the run, so without this reset only the first case would ask
        // /json at all.
        CrossPromoServer::Analytics::UserGeoData() = {};
        {
            std::lock_guard lock(mutex);
            geoStatus = c.status;
            geoBody = c.body;
        }
        // Requests add up over the cases. The first pass also downloads the video, later ones find
        // it cached, so the impression is third or fourth after this mark and is read with back()
        // below.
        const size_t before = server.Targets().size();
        widget->Hide();
        ASSERT_TRUE(LaunchedTo(Status::Playing));
        ASSERT_TRUE(UntilRequests(before + 3));
        const auto targets = server.Targets();
        EXPECT_EQ(targets[before], "/json");
        EXPECT_EQ(targets[before + 1], "/ad/" + Package + "?ip=0.0.0.0&geo=None&os=android");
        EXPECT_EQ(targets.back(), "/cpm/" + Package + "?campaignId=42&ip=0.0.0.0&geo=None&os=android");
    }
    // The fallback stays for the rest of the run: no new lookup.
    widget->Hide();
    ASSERT_TRUE(LaunchedTo(Status::Playing));
    // One lookup for each of the four cases, none for this last launch.
    EXPECT_EQ(Count("/json"), 4u);
}

TEST_F(CrossPromoTest, AFailedAdvertRequestLogsWhetherTheServerAnsweredAndKeepsTheAdvertBefore) {
    adStatus = 404;
    ASSERT_TRUE(LaunchedTo(Status::Offline)) << "for the watcher to try again";
    EXPECT_TRUE(Logged("Ad for this app not find!"));
    // "True" means that the server answered, even though the answer was a 404.
    EXPECT_TRUE(Logged("True"));
    EXPECT_FALSE(MarrowbyMore::CurrentAd().Success);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(Count("/ad/"), 1u);

    // After an advert came, a failed request plays that one again.
    {
        std::lock_guard lock(mutex);
        adStatus = 200;
    }
    widget->Hide();
    ASSERT_TRUE(LaunchedTo(Status::Playing));
    {
        // Neither the 404 nor the "success":false body may replace the stored advert; campaign 42
        // has to survive.
        std::lock_guard lock(mutex);
        adStatus = 404;
        adBody = R"({"success":false})";
    }
    widget->Hide();
    ASSERT_TRUE(LaunchedTo(Status::Playing));
    EXPECT_EQ(Count("/ad/"), 3u);
    EXPECT_EQ(MarrowbyMore::CurrentAd().CampaignID(), "42");

    // No answer at all (nobody listens there): False.
    services.log->Clear();
    widget->Hide();
    widget->ServerAdress = "http://127.0.0.1:1";
    ASSERT_TRUE(LaunchedTo(Status::Playing)) << "the cached video of the advert before";
    // The log was cleared above, because the "True" lines of the earlier 404s would otherwise
    // still be found.
    EXPECT_TRUE(Logged("False"));
    EXPECT_FALSE(Logged("True"));
}

TEST_F(CrossPromoTest, AnAnswerThatIsNoAdvertLeavesTheWidgetWaitingOrToBeAskedAgain) {
    struct Case {
        const char* answer;
        const char* logged;   // beside "Ad for this app not find!"
        Status status;        // Offline: the watcher asks again; Loading: the server offers none
    };
    // Unreadable answers and wrong types end Offline with a reason in the log. A readable object
    // whose success is false or absent ends in Loading without one, so a null here means no extra
    // line is checked.
    const Case cases[] = {
        {"<html>maintenance</html>", "Cross-promotion advert not read: not JSON", Status::Offline},
        {"[1]", "Cross-promotion advert not read: a JSON array, not an object", Status::Offline},
        {R"({"success":1,"data":{}})", R"(Cross-promotion advert not read: "success" is number)", Status::Offline},
        {R"({"success":true,"data":[]})", R"(Cross-promotion advert not read: "data" is array)", Status::Offline},
        {R"({"success":false})", nullptr, Status::Loading},
        {"{}", nullptr, Status::Loading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The log search covers all entries, so a line left from the previous case would satisfy
        // this one.
        services.log->Clear();
        {
            std::lock_guard lock(mutex);
            adBody = c.answer;
        }
        widget->Hide();
        ASSERT_TRUE(LaunchedTo(c.status));
        ASSERT_TRUE(FramesUntil([&] { return Logged("Ad for this app not find!"); }));
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged));
        }
        EXPECT_FALSE(MarrowbyMore::CurrentAd().Success);
        EXPECT_FALSE(window->activeSelf());
    }
    EXPECT_EQ(Count("/videos/"), 0u);
    EXPECT_EQ(Count("/cpm/"), 0u);
}

TEST_F(CrossPromoTest, AVideoAddressWithoutASafeFileNameIsNotDownloaded) {
    for (const char* videoUrl : {"/videos/..", "/videos/", "", "/videos/a\\..\\prefs.sqlite", "/videos/."}) {
        SCOPED_TRACE(videoUrl);
        services.log->Clear();
        {
            std::lock_guard lock(mutex);
            adBody = std::string(R"({"success":true,"impUrl":"?campaignId=5","data":{"videoUrl":")") + videoUrl + R"("}})";
        }
        widget->Hide();
        // A refused address stays in Loading, unlike a failed download, which goes Offline and is
        // tried again.
        ASSERT_TRUE(LaunchedTo(Status::Loading));
        ASSERT_TRUE(FramesUntil([&] { return services.Logged(engine::LogLevel::Error, "Video download refused"); }));
        EXPECT_FALSE(window->activeSelf());
    }
    // No trailing slash in the prefix, so a request for plain /videos would be counted too.
    EXPECT_EQ(Count("/videos"), 0u);
    EXPECT_EQ(Count("/cpm/"), 0u);
    // The refusal comes before the videos folder is made.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(CrossPromoTest, AFileWhereTheVideoFolderGoesIsLeftAloneAndNothingIsFetched) {
    // An older version cached a video named "videos" beside the saves.
    folder.Write("videos", "an old video");
    // The plain file occupies the name, so the folder cannot be created and the launch stops
    // before any download.
    ASSERT_TRUE(LaunchedTo(Status::Loading));
    ASSERT_TRUE(FramesUntil([&] { return services.Logged(engine::LogLevel::Error, "Video download refused: cannot make the folder"); }));
    EXPECT_EQ(apptest::TempFolder::Read(folder / "videos"), "an old video");
    EXPECT_EQ(Count("/videos/"), 0u);
    EXPECT_FALSE(window->activeSelf());
}

TEST_F(CrossPromoTest, HiddenDuringTheDownloadTheVideoIsCachedButNotShown) {
    videoGated = true;
    settle = false;   // the download waits for the test
    widget->Launch();
    // The server has the request but is holding the answer, so the Hide below falls inside the
    // download.
    ASSERT_TRUE(FramesUntil([&] { return Count("/videos/") == 1; }));
    widget->Hide();
    OpenVideoGate();
    ASSERT_TRUE(FramesUntil([&] { return std::filesystem::exists(Cached()) && engine::HttpClient::Current()->InFlight() == 0; }));
    // A few more frames, so that a window opened late by the finished download would be noticed.
    Frames(5);
    EXPECT_EQ(apptest::TempFolder::Read(Cached()), videoBytes);
    EXPECT_EQ(MarrowbyMore::CrossPromoStatus(), Status::Offline);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(Count("/cpm/"), 0u) << "no impression for a video nobody saw";

    // Shown again later: straight from the cache.
    widget->Play();
    ASSERT_TRUE(FramesUntil([&] { return MarrowbyMore::CrossPromoStatus() == Status::Playing; }));
    EXPECT_EQ(Count("/videos/"), 1u);
}

TEST_F(CrossPromoTest, AClickOpensTheTargetOnlyOnceAnAdvertCame) {
    widget->Click();   // before any advert: nothing sent, nothing opened
    Frames(5);
    EXPECT_TRUE(server.Targets().empty());
    EXPECT_TRUE(services.opener->Opened().empty());

    // An advert whose click query has no "to": the report says so, and the empty address opens nothing.
    adBody = R"({"success":true,"impUrl":"?campaignId=9","clickUrl":"?campaign=9",)"
             R"("data":{"videoUrl":"/videos/promo1.mp4","adTitle":"T","adButton":"B"}})";
    ASSERT_TRUE(LaunchedTo(Status::Playing));
    widget->Click();
    ASSERT_TRUE(FramesUntil([&] { return Count("/cpc/") == 1; }));
    // The 9 comes from campaignId in impUrl; clickUrl has only campaign=9 and no "to", which
    // leaves "to=" empty in the report.
    EXPECT_EQ(server.Targets().back(), "/cpc/" + Package + "?campaignId=9&to=&" + Location);
    EXPECT_TRUE(services.opener->Opened().empty());
    EXPECT_TRUE(services.Logged(engine::LogLevel::Warning, "refused"));
}

TEST_F(CrossPromoTest, ACachedFileThatIsNoVideoIsLoggedAndTheWindowStaysHidden) {
    // The bad file is in place before the launch, so the widget finds the name cached and goes
    // straight to playing it.
    std::filesystem::create_directory(folder / "videos");
    folder.Write("videos/promo1.mp4", "<html>404 Not Found</html>");
    ASSERT_TRUE(LaunchedTo(Status::Loading));
    ASSERT_TRUE(FramesUntil([&] {
        return services.Logged(engine::LogLevel::Error, "Cross-promotion video " + Cached() + " does not play");
    }));
    // The player logs its own line besides the widget's, and both name the file.
    EXPECT_TRUE(services.Logged(engine::LogLevel::Error, "Video " + Cached() + " does not play"));
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(Count("/videos/"), 0u) << "a cached file is never fetched again";
    EXPECT_EQ(Count("/cpm/"), 0u);
    // 400 frames are about 6.7 seconds of game time.
    Frames(400);
    EXPECT_EQ(Count("/ad/"), 1u) << "the same file is not tried every few seconds";
}

TEST_F(CrossPromoTest, TheWatcherTriesAgainFiveSecondsAfterTheWidgetWentOffline) {
    // A failed download: logged, Offline, and a new launch 5 s later succeeds.
    videoStatus = 503;
    // Starts the watcher. A second one from the next call would show as extra /ad/ requests in the
    // counts below.
    widget->CheckOfflineStatus();
    widget->CheckOfflineStatus();   // one watcher only
    ASSERT_TRUE(LaunchedTo(Status::Offline));
    ASSERT_TRUE(FramesUntil([&] { return Count("/videos/") == 1 && MarrowbyMore::CrossPromoStatus() == Status::Offline; }));
    EXPECT_TRUE(services.Logged(engine::LogLevel::Error, "Video download " + server.Url("/videos/promo1.mp4") + " failed: HTTP status 503"));
    EXPECT_FALSE(std::filesystem::exists(Cached()));
    {
        std::lock_guard lock(mutex);
        videoStatus = 200;
    }
    // Four seconds, short of the watcher's five, so the fixed server must not have been asked
    // again.
    Frames(60 * 4);
    EXPECT_EQ(Count("/ad/"), 1u) << "not before 5 seconds";
    ASSERT_TRUE(FramesUntil([&] { return MarrowbyMore::CrossPromoStatus() == Status::Playing; }));
    EXPECT_EQ(Count("/ad/"), 2u);
    EXPECT_EQ(Count("/videos/"), 2u);

    // Location, then advert and video twice each, then one impression, since the first round never
    // played.
    ASSERT_TRUE(UntilRequests(6)) << "the impression";

    // Without a network nothing is asked; once it is back, the next try within 5 s asks.
    widget->Hide();
    engine::HostServices::SetNetworkReachable(false);
    const size_t asked = server.Targets().size();
    // Twelve seconds span at least two of the watcher's five-second tries.
    Frames(60 * 12);
    EXPECT_EQ(server.Targets().size(), asked);
    EXPECT_EQ(MarrowbyMore::CrossPromoStatus(), Status::Offline);
    engine::HostServices::SetNetworkReachable(true);
    // Three seconds may fall short of the next try, so the line below goes on stepping until the
    // request arrives.
    Frames(60 * 3);
    EXPECT_TRUE(FramesUntil([&] { return server.Targets().size() > asked; }));
}

TEST_F(CrossPromoTest, AFailedOrUnreadableAdvertRequestIsAskedAgainOnTheWatchersBeat) {
    adStatus = 500;
    widget->CheckOfflineStatus();
    widget->Launch();
    Frames(60 * 4);
    EXPECT_EQ(Count("/ad/"), 1u);
    EXPECT_EQ(MarrowbyMore::CrossPromoStatus(), Status::Offline);
    {
        std::lock_guard lock(mutex);
        adStatus = 200;
        adBody = "<html>busy</html>";
    }
    // Six seconds since the launch in all, so the retry due after five has happened by now.
    Frames(60 * 2);
    EXPECT_EQ(Count("/ad/"), 2u) << "5 s after the failure";
    EXPECT_TRUE(Logged("Cross-promotion advert not read: not JSON"));
    {
        std::lock_guard lock(mutex);
        adBody = Advert;
    }
    // This makes ten seconds since the launch, and the second request came a little after five, so
    // the third is not yet due; the two seconds that follow reach it. The margin is small, so
    // changing one of these frame counts shifts the later checks.
    Frames(60 * 4);
    EXPECT_EQ(Count("/ad/"), 2u) << "not before 5 seconds";
    Frames(60 * 2);
    EXPECT_EQ(Count("/ad/"), 3u);
    ASSERT_TRUE(FramesUntil([&] { return MarrowbyMore::CrossPromoStatus() == Status::Playing; }));
    EXPECT_EQ(MarrowbyMore::CurrentAd().CampaignID(), "42");
    EXPECT_EQ(title->text(), "Tea Tycoon");
    Frames(60 * 12);
    EXPECT_EQ(Count("/ad/"), 3u) << "nothing more while it plays";
    // The location survives failed and unreadable adverts, so the retries do not look it up again.
    EXPECT_EQ(Count("/json"), 1u);
}

TEST_F(CrossPromoTest, WithoutAServerAddressTheWidgetStaysQuiet) {
    widget->ServerAdress.clear();
    widget->CheckOfflineStatus();
    widget->Launch();
    Frames(60 * 12);   // the watcher tries twice meanwhile
    EXPECT_TRUE(server.Targets().empty());
    EXPECT_EQ(MarrowbyMore::CrossPromoStatus(), Status::Offline);
    size_t lines = 0;
    // Compares whole lines and adds one for each match: the launch and the watcher's repeated
    // tries together may log this only once.
    for (const auto& e : services.log->Entries()) lines += e.line == "Cross-promotion off: no server address set";
    EXPECT_EQ(lines, 1u);
}

}  // namespace
