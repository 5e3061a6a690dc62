// The desktop's opener runs its program as a child with the address as one argument, never through
// a shell, without waiting for it; once the child has ended, a poll logs its outcome in one line
// with the first line it printed, and answers the caller. A script stands in for xdg-open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/AddressOpener.h"
#include "engine/services/Log.h"
#include "engine/services/ServiceSlot.h"
#include "platform/XdgAddressOpener.h"

namespace {

namespace fs = std::filesystem;

// A sink other threads may write to while the test reads it.
class SharedSink final : public engine::LogSink {
public:
    void Write(engine::LogLevel, std::string_view line) override {
        std::lock_guard lock(mutex_);
        text_ += std::string(line) + "\n";
    }
    std::string Text() {
        std::lock_guard lock(mutex_);
        return text_;
    }

private:
    std::mutex mutex_;
    std::string text_;
};

class XdgAddressOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "crema-xdg-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // A program that writes its argument count, its arguments and its open descriptors to `out`,
    // then exits with `status`.
    std::string Script(int status) {
        const fs::path path = folder / ("opener" + std::to_string(status));
        std::ofstream(path) << "#!/bin/sh\n"
                            << "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; ls /proc/$$/fd; } > '"
                            << (folder / "out").string() << ".tmp'\n"
                            << "mv '" << (folder / "out").string() << ".tmp' '" << (folder / "out").string() << "'\n"
                            << "exit " << status << "\n";
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }
    // Bounded wait for the child's output or a log line, both written by other processes or threads.
    template <class Done>
    static bool WaitFor(Done done) {
        for (int i = 0; i < 500; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::string Out() const {
        std::ifstream in(folder / "out");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path folder;
    std::shared_ptr<SharedSink> log = std::make_shared<SharedSink>();
    engine::Log::ScopedSink logScope{log};
};

TEST_F(XdgAddressOpenerTest, TheAddressIsOneArgumentNothingInItRunsAndNoDescriptorOfOursLeaks) {
    // A descriptor without close-on-exec, like one a library might leave: the child must not get it.
    const int leaky = ::open((folder / "held").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(leaky, 3);
    const std::string address = "https://example.com/?a=1;touch${IFS}" + (folder / "pwned").string() + "&b=$(id)`id`|x>y";
    engine::ServiceSlot<engine::AddressOpener>::Scoped opener(std::make_shared<platform::XdgAddressOpener>(Script(0)));
    ASSERT_TRUE(engine::AddressOpener::Open(address));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(folder / "out"); }));
    std::istringstream lines(Out());
    std::string count, argument, fd;
    std::getline(lines, count);
    std::getline(lines, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, address);
    while (std::getline(lines, fd)) EXPECT_NE(fd, std::to_string(leaky)) << "the child holds our descriptor";
    EXPECT_FALSE(fs::exists(folder / "pwned"));
    ::close(leaky);
}

TEST_F(XdgAddressOpenerTest, AHandlerThatFailsOrAProgramThatIsMissingIsLoggedNeverThrown) {
    engine::ServiceSlot<engine::AddressOpener>::Scoped failing(std::make_shared<platform::XdgAddressOpener>(Script(4)));
    EXPECT_TRUE(engine::AddressOpener::Open("market://details?id=com.example.game"));
    EXPECT_TRUE(WaitFor([&] {
        engine::AddressOpener::Current().Poll();
        return log->Text().find("exit status 4") != std::string::npos;
    })) << log->Text();
    EXPECT_NE(log->Text().find("could not open market://details?id=com.example.game"), std::string::npos);

    engine::ServiceSlot<engine::AddressOpener>::Scoped missing(
        std::make_shared<platform::XdgAddressOpener>((folder / "no-such-opener").string()));
    EXPECT_NO_THROW(engine::AddressOpener::Open("https://example.com"));
    EXPECT_NE(log->Text().find("cannot run"), std::string::npos) << log->Text();
}

// What the handler prints (xdg-open says a lot when it finds no handler) stays out of the
// terminal: its first line joins the one log line of the outcome, and the caller hears once.
TEST_F(XdgAddressOpenerTest, TheOutcomeIsOneLogLineWithTheFirstLinePrintedAndOneAnswer) {
    struct Case {
        int status;
        bool opened;
        const char* line;   // expected in the log
    };
    for (const Case c : {Case{4, false, "could not open market://details?id=x (exit status 4): no handler, line 1"},
                         Case{0, true, "opened market://details?id=x (exit status 0): no handler, line 1"}}) {
        SCOPED_TRACE(c.status);
        const fs::path script = folder / ("talker" + std::to_string(c.status));
        std::ofstream(script) << "#!/bin/sh\necho\n"
                              << "for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17; do echo \"no handler, line $i\" >&2; done\n"
                              << "exit " << c.status << "\n";
        fs::permissions(script, fs::perms::owner_all);
        auto opener = std::make_shared<platform::XdgAddressOpener>(script.string());
        engine::ServiceSlot<engine::AddressOpener>::Scoped scope(opener);
        std::vector<bool> answers;
        const size_t before = log->Text().size();
        ASSERT_TRUE(engine::AddressOpener::Open("market://details?id=x", [&](bool opened) { answers.push_back(opened); }));
        EXPECT_TRUE(answers.empty()) << "no answer before the child has ended";
        ASSERT_TRUE(WaitFor([&] {
            opener->Poll();
            return !answers.empty();
        }));
        opener->Poll();
        EXPECT_EQ(answers, std::vector<bool>{c.opened});
        EXPECT_EQ(opener->Running(), 0u);
        const std::string added = log->Text().substr(before);
        EXPECT_NE(added.find(c.line), std::string::npos) << added;
        EXPECT_EQ(added.find("line 2"), std::string::npos) << added;
        // The launch and the outcome.
        EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 2) << added;
    }
}

}  // namespace
