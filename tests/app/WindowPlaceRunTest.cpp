// The real crema program's window on a laptop's screen (1366 x 768), on an X server of the test's
// own, bare and under a window manager: where it opens and what it remembers for the next start.
// Skipped where Xvfb (or, for the manager, openbox) is not installed.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace {

using namespace std::chrono_literals;

constexpr int ScreenWidth = 1366, ScreenHeight = 768;

bool Installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        if (::access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
};

class WindowPlaceRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        // The server picks a free display and writes its number to the pipe once it listens.
        server_.emplace(apptest::ChildProcess::Spawn{
            {"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten", "tcp", "-screen", "0",
             std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24"},
            folder / "xvfb.out", folder / "xvfb.err", {}, fds[1]});
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && ::poll(&p, 1, 20000) == 1) {
            char c[16];
            const ssize_t n = ::read(fds[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, static_cast<size_t>(n));
        }
        ::close(fds[0]);
        ASSERT_TRUE(server_->started());
        ASSERT_NE(number.find('\n'), std::string::npos) << apptest::TempFolder::Read(folder / "xvfb.err");
        display_ = ":" + number.substr(0, number.find('\n'));
    }
    void TearDown() override {
        // The manager first: it would not outlive its server quietly.
        for (auto* process : {&manager_, &server_}) {
            if (!*process) continue;
            (*process)->Signal(SIGTERM);
            (*process)->Wait(10s);
        }
    }

    // A window manager on the server, as on a desktop: it frames the window with a title bar.
    bool StartManager() {
        if (!Installed("openbox")) return false;
        const std::string ready = folder / "manager-ready";
        manager_.emplace(apptest::ChildProcess::Spawn{{"openbox", "--startup", "touch " + ready}, folder / "openbox.out",
                                                      folder / "openbox.err", {"DISPLAY=" + display_}});
        return manager_->started() && apptest::PollUntil(20s, [&] { return std::filesystem::exists(ready); });
    }

    // One short windowed run on the server; its exit status (its stderr in err).
    int Crema() {
        const std::vector<std::string> argv = {CREMA_BINARY, "--frames", "60", "--data-dir", folder / "data"};
        // See ScreenshotTest: the GL driver's memory at exit is not ours.
        apptest::ChildProcess run({argv, folder / "out.txt", folder / "err.txt", {"DISPLAY=" + display_, "ASAN_OPTIONS=detect_leaks=0"}});
        const auto status = run.Wait(120s);
        err = apptest::TempFolder::Read(folder / "err.txt");
        return status ? *status : -2;
    }
    Placement Remembered() const {
        const auto j = nlohmann::json::parse(apptest::TempFolder::Read(folder / "data/window.json"), nullptr, false);
        if (!j.is_object()) return {};
        return {j.value("x", 0), j.value("y", 0), j.value("width", 0), j.value("height", 0)};
    }
    // Whether the window and a title bar's room above it lie on the screen, in the game's shape.
    static ::testing::AssertionResult OnScreen(const Placement& p) {
        constexpr int TitleBar = 16;
        const bool inside = p.x >= 0 && p.y >= TitleBar && p.x + p.width <= ScreenWidth && p.y + p.height <= ScreenHeight;
        const bool portrait = std::abs(p.width * 16 - p.height * 9) <= 16;
        if (inside && portrait) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << p.x << "," << p.y << " " << p.width << "x" << p.height
                                             << (inside ? " is not 9:16" : " is not wholly on the 1366 x 768 screen");
    }

    apptest::TempFolder folder;
    std::optional<apptest::ChildProcess> server_, manager_;
    std::string display_;
    std::string err;
};

TEST_F(WindowPlaceRunTest, AFirstStartFitsTheScreenAndAPlaceOffItComesBack) {
    ASSERT_EQ(Crema(), 0) << err;
    const Placement first = Remembered();
    EXPECT_TRUE(OnScreen(first));
    EXPECT_GE(first.height, ScreenHeight - 100) << "as tall as the screen allows";

    folder.Write("data/window.json", R"({"x":2500,"y":-700,"width":540,"height":960})");
    ASSERT_EQ(Crema(), 0) << err;
    EXPECT_TRUE(OnScreen(Remembered()));
}

// A window manager places the frame where the window was asked to open; the place remembered
// must be the same kind of place, or each start opens a title bar lower.
TEST_F(WindowPlaceRunTest, UnderAWindowManagerEachStartOpensWhereTheLastOneClosed) {
    if (!StartManager()) GTEST_SKIP() << "no window manager (openbox) to run";
    ASSERT_EQ(Crema(), 0) << err;
    const Placement first = Remembered();
    EXPECT_TRUE(OnScreen(first));
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ASSERT_EQ(Crema(), 0) << err;
        const Placement again = Remembered();
        EXPECT_EQ(again.x, first.x);
        EXPECT_EQ(again.y, first.y);
        EXPECT_EQ(again.width, first.width);
        EXPECT_EQ(again.height, first.height);
    }
}

}  // namespace
