// The real crema program played as a person plays it: windowed, on the real clock (no --frames),
// against a loopback stand-in for the maker's servers, and ended by the window system's close
// (SIGTERM). Stepped runs cannot show what only happens over real time.
#include <gtest/gtest.h>

#include <string>

#include "../platform/LoopbackServer.h"
#include "ChildProcess.h"
#include "CremaRun.h"
#include "Display.h"

namespace {

using namespace std::chrono_literals;

class RealTimeRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!apptest::DisplayAvailable()) GTEST_SKIP() << "no display (DISPLAY unset, SDL_VIDEODRIVER not offscreen)";
        server.server().Get(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{}", "application/json");
        });
        server.Start();
    }

    // The game's stderr so far.
    std::string Log() const { return apptest::TempFolder::Read(folder / "err.txt"); }

    apptest::TempFolder folder;
    LoopbackServer server;
};

// With this seed the network's first banner load finds no fill. The game never asks again, so
// before the network tried again by itself the strip stayed empty for the whole run.
TEST_F(RealTimeRunTest, ABannerThatFoundNoFillShowsOnceTheNetworkTriesAgain) {
    const std::string dump = folder / "dump.json";
    apptest::ChildProcess crema({{CREMA_BINARY, "--seed", "5", "--data-dir", folder / "data", "--dump", dump,
                                  "--services-url", server.Url(""), "--ads", "init=0.2,latency=0.2,retry=0.5"},
                                 folder / "out.txt",
                                 folder / "err.txt",
                                 // See ScreenshotTest: the GL driver's memory at exit is not ours.
                                 {"ASAN_OPTIONS=detect_leaks=0"}});
    ASSERT_TRUE(crema.started());
    const bool shown = apptest::PollUntil(60s, [&] { return Log().find("ads: the banner is on screen") != std::string::npos; });
    crema.Signal(SIGTERM);
    const auto status = crema.Wait(60s);
    const std::string log = Log();
    ASSERT_TRUE(status) << "still running after SIGTERM\n" << log;
    EXPECT_EQ(*status, 0) << log;
    ASSERT_TRUE(shown) << log;
    EXPECT_NE(log.find("services at " + server.Url("")), std::string::npos) << log;
    EXPECT_NE(log.find("ads: the banner found no fill; the network tries again every 0.5 s"), std::string::npos) << log;
    // Closed as a player closes it: the dump of the last frame holds the strip.
    const auto objects = apptest::ReadDump(dump);
    EXPECT_TRUE(objects.count("Canvas/AdBanner")) << log;
}

}  // namespace
