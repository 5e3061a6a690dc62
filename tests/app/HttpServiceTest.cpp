/*
 * Checks the game's HTTP client from end to end over loopback sockets. An ad revenue event raised
 * by hand on a stub SDK becomes a GET request, the loopback server answers it, and the answer
 * comes back as a log line that the tests search. Nothing moves unless frames are stepped, because
 * the client is polled from the scene's I/O phase. So each test creates the client, registers its
 * poll and only then steps frames until a condition holds or ten seconds pass. The last test
 * checks the reachability flag in the same way.
 */
#include "app/HttpService.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>

#include "../engine/SceneServices.h"
#include "../platform/LoopbackServer.h"
#include "engine/ads/AdSdk.h"
#include "engine/net/HttpClient.h"
#include "engine/services/AdvertisingId.h"
#include "engine/services/Host.h"
#include "engine/services/HostServices.h"
#include "engine/services/ServiceSlot.h"
#include "engine/services/StoredAdvertisingId.h"
#include "game/AdRevenueReport.h"

namespace {

// An ad SDK whose calls do nothing, so the only revenue events are those a test raises itself. Its
// one real value is the country, which turns up in the report as country=US.
class QuietSdk final : public engine::AdSdk {
public:
    void SetSdkKey(const std::string&) override {}
    void SetUserId(const std::string&) override {}
    void InitializeSdk() override {}
    void ShowMediationDebugger() override {}
    engine::AdSdkConfiguration GetSdkConfiguration() const override { return {"US"}; }
    void CreateBanner(const std::string&, engine::BannerPosition) override {}
    void ShowBanner(const std::string&) override {}
    void LoadRewardedAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowRewardedAd(const std::string&) override {}
};

// The run's web client against real loopback servers, driven through the scene's I/O phase.
class HttpServiceTest : public ::testing::Test {
protected:
    enginetest::SceneServices services;
    engine::Scene& scene = *services.scene;
    LoopbackServer server;
    // The revenue endpoint's answer; with echo, its request back, as a hostile server may send it.
    std::mutex mutex;
    std::string answer = "thanks";
    bool echo = false;

    // The handler reads answer and echo under the mutex when a request arrives, so a test sets
    // them before it reports revenue. In echo mode it returns the request target, query included,
    // which is how the advertising id gets into an answer.
    void SetUp() override {
        server.server().Get("/rt-revenue-api/", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            res.set_content(echo ? "you sent " + req.target : answer, "text/plain");
        });
        server.Start();
        scene.Start();
    }

    // One rewarded advert's revenue reported to the server, its answer logged.
    void ReportOneRevenue() {
        app::HttpService http(services.host(), "");
        scene.AddIoPoll([&] { http.Poll(); });
        auto sdk = std::make_shared<QuietSdk>();
        engine::ServiceSlot<engine::AdSdk>::Scoped sdkInstalled(sdk);
        AdRevenueReport report;
        report.Start(*sdk, server.Url(""));
        sdk->Rewarded.OnAdRevenuePaid.Raise(
            "unit", {.adUnitId = "unit", .networkName = "Mint Ads", .revenue = 0.00005, .revenuePrecision = "exact"});
        // A failed ASSERT here leaves only this helper and the calling test goes on, so callers
        // still check the server's targets or the log themselves.
        ASSERT_TRUE(FramesUntil([&] { return services.Logged(engine::LogLevel::Error, "Response = "); }));
    }

    // Frames until the condition holds; bounded real time, as libcurl counts it.
    template <class F>
    bool FramesUntil(F done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first step, so one that already holds costs no frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            scene.Step(1.0f / 60);
        }
        return true;
    }
};

TEST_F(HttpServiceTest, RevenueReportReachesTheServerWithTheExactQuery) {
    app::HttpService http(services.host(), "");
    scene.AddIoPoll([&] { http.Poll(); });
    auto sdk = std::make_shared<QuietSdk>();
    engine::ServiceSlot<engine::AdSdk>::Scoped sdkInstalled(sdk);
    engine::ServiceSlot<engine::AdvertisingId>::Scoped aaid(std::make_shared<engine::StoredAdvertisingId>());

    AdRevenueReport report;
    report.Start(*sdk, server.Url(""));
    sdk->Rewarded.OnAdRevenuePaid.Raise(
        "unit", {.adUnitId = "unit", .networkName = "Mint Ads", .revenue = 0.00005, .revenuePrecision = "exact"});
    ASSERT_TRUE(FramesUntil([&] { return services.log->Contains("Response = thanks"); }));

    const std::string id = engine::AdvertisingId::Current().Read();
    ASSERT_EQ(server.Targets().size(), 1u);
    // The expected query pins the formatting: 0.00005 is sent as 5E-05 and the space in "Mint Ads"
    // as %20.
    EXPECT_EQ(server.Targets()[0], "/rt-revenue-api/?bundle=" + engine::HostServices::PackageIdentifier() +
                                       "&revenue=5E-05&country=US&network=Mint%20Ads&precision=exact&idfa=" + id);
}

TEST_F(HttpServiceTest, AServerThatEchoesTheRequestNeverPutsTheWholeAdvertisingIdInTheLog) {
    engine::ServiceSlot<engine::AdvertisingId>::Scoped aaid(std::make_shared<engine::StoredAdvertisingId>());
    echo = true;
    ReportOneRevenue();
    const std::string id = engine::AdvertisingId::Current().Read();
    ASSERT_EQ(server.Targets().size(), 1u);
    // The whole id must have reached the server, or its absence from the log would prove nothing.
    ASSERT_NE(server.Targets()[0].find("&idfa=" + id), std::string::npos) << "the server got the whole id";

    bool echoed = false;
    for (const auto& e : services.log->Entries()) {
        EXPECT_EQ(e.line.find(id), std::string::npos) << e.line;
        // rfind with position 0 matches only at the start of the line. The id must appear cut to
        // its first four characters and three dots: abcdefgh would be logged as abcd...
        echoed = echoed || (e.line.rfind("Response = you sent /rt-revenue-api/", 0) == 0 &&
                            e.line.find("&idfa=" + id.substr(0, 4) + "...") != std::string::npos);
    }
    EXPECT_TRUE(echoed) << "the answer is logged with the id masked";
}

TEST_F(HttpServiceTest, ALineBreakInTheAnswerCannotStartALogLineOfTheServersChoosing) {
    engine::ServiceSlot<engine::AdvertisingId>::Scoped aaid(std::make_shared<engine::StoredAdvertisingId>());
    answer = "ok\n[error] damaged database\r\n";
    ReportOneRevenue();
    for (const auto& e : services.log->Entries()) {
        EXPECT_EQ(e.line.find_first_of("\r\n"), std::string::npos) << e.line;
    }
    // The doubled backslashes stand for a literal backslash and letter, so the break is logged as
    // visible text and the entry stays one line.
    EXPECT_TRUE(services.log->Contains("Response = ok\\n[error] damaged database\\r\\n"));
}

TEST_F(HttpServiceTest, ReachabilityFollowsTheServicesServer) {
    {
        engine::Host host;
        app::HttpService http(host, server.Url(""));
        // Cleared first, so that a true value later has to come from the polled client.
        engine::HostServices::SetNetworkReachable(false);
        scene.AddIoPoll([&] { http.Poll(); });
        ASSERT_TRUE(FramesUntil([&] { return engine::HostServices::NetworkReachable(); }));
        EXPECT_EQ(engine::HttpClient::Current() != nullptr, true);
    }
    EXPECT_EQ(engine::HttpClient::Current(), nullptr) << "the host's end brings back the client it found";

    // A server that is not there: nobody listens on the port.
    int port = 0;
    {
        // Binding with port 0 lets the system pick a free port, and getsockname tells which. The
        // socket never listens and is closed, so connections to that port should be refused.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        ::close(fd);
    }
    // The first scene's poll still refers to the client that ended with its block, so the second
    // client is driven by a new scene.
    engine::Scene& second = services.NewScene();
    second.Start();
    app::HttpService http(services.host(), "http://127.0.0.1:" + std::to_string(port));
    second.AddIoPoll([&] { http.Poll(); });
    // FramesUntil steps the fixture's first scene, so this loop repeats its deadline for the
    // second one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (engine::HostServices::NetworkReachable() && std::chrono::steady_clock::now() < deadline) second.Step(1.0f / 60);
    EXPECT_FALSE(engine::HostServices::NetworkReachable());
    EXPECT_TRUE(services.log->Contains("services not reachable"));
}

}  // namespace
