/*
 * Checks that a window's position and size survive a trip through a small JSON file, and that a
 * bad file costs no more than a warning. The fixture gives each test its own folder and a
 * capturing log sink. Load answers with an empty result both for a missing file and for an
 * unusable one, so the tests tell the two apart by the log: silence for the first, one warning
 * naming the path for the second.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "TempFolder.h"
#include "app/WindowFile.h"
#include "engine/services/Log.h"

namespace {

class WindowFileTest : public ::testing::Test {
protected:
    // SetSink hands back the sink it replaces. TearDown must put that one back, or later tests
    // would log into this fixture's list.
    void SetUp() override { previousSink = engine::Log::SetSink(log); }
    void TearDown() override { engine::Log::SetSink(previousSink); }

    apptest::TempFolder folder;
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
    std::shared_ptr<engine::LogSink> previousSink;
};

TEST_F(WindowFileTest, SavesAtomicallyAndReadsBack) {
    const std::string path = folder / "window.json";
    std::string error;
    // A negative x is valid and must come back unchanged, as a window can stand left of the main
    // screen.
    ASSERT_TRUE(app::WindowFile::Save(path, {-30, 45, 600, 1000}, error)) << error;
    // The temporary file beside the target must be gone once Save succeeds.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    const auto p = app::WindowFile::Load(path);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, -30);
    EXPECT_EQ(p->y, 45);
    EXPECT_EQ(p->width, 600);
    EXPECT_EQ(p->height, 1000);

    EXPECT_FALSE(app::WindowFile::Load(folder / "none.json"));
    EXPECT_TRUE(log->Entries().empty()) << "a first start has no file: nothing to say";

    // Save doesn't create missing folders: it returns false and puts the system's reason in error.
    EXPECT_FALSE(app::WindowFile::Save(folder / "no/such/folder/window.json", {0, 0, 540, 960}, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST_F(WindowFileTest, ADamagedFileIsLoggedAndIgnored) {
    // The empty text is a file that exists but holds no JSON, so unlike a missing file it is
    // logged. 99999999999 doesn't fit a 32-bit int, whose largest value is 2147483647, and the
    // last case is valid JSON but not an object.
    const char* cases[] = {
        "",
        "{\"x\":1,\"y\":2,\"width\":540",                                // cut short
        "{\"x\":1,\"y\":2,\"width\":540}",                               // a field missing
        "{\"x\":1,\"y\":2,\"width\":540,\"height\":\"960\"}",            // text
        "{\"x\":1.5,\"y\":2,\"width\":540,\"height\":960}",              // not whole
        "{\"x\":1,\"y\":2,\"width\":0,\"height\":960}",                  // no size
        "{\"x\":1,\"y\":2,\"width\":540,\"height\":99999999999}",        // beyond any screen
        "{\"x\":1e300,\"y\":2,\"width\":540,\"height\":960}",
        "[1,2,540,960]",
    };
    for (const char* text : cases) {
        // Cleared for each case, so the count of one below belongs to this text alone.
        log->Clear();
        const std::string path = folder.Write("window.json", text);
        EXPECT_FALSE(app::WindowFile::Load(path)) << text;
        ASSERT_EQ(log->Entries().size(), 1u) << text;
        EXPECT_EQ(log->Entries()[0].level, engine::LogLevel::Warning);
        EXPECT_NE(log->Entries()[0].line.find(path), std::string::npos);
    }
}

// The file is read at the windowed start: something in its place that never ends, or never
// answers, must not hold the start up or fill the memory.
TEST_F(WindowFileTest, OnlyASmallRegularFileIsRead) {
    const std::string good = "{\"x\":1,\"y\":2,\"width\":540,\"height\":960}";
    const std::string path = folder / "window.json";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;   // nothing: it loads
    };
    // Blanks after the object are legal JSON, so the padded files differ only in size: 4096 bytes
    // still load, and one byte more is refused although its content is good.
    const Case cases[] = {
        {"a file of 4096 bytes", [&] { folder.Write("window.json", good + std::string(4096 - good.size(), ' ')); },
         nullptr},
        {"a file of 4097 bytes", [&] { folder.Write("window.json", good + std::string(4097 - good.size(), ' ')); },
         "is larger than 4096 bytes"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno); },
         "is not a regular file"},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", path); }, "is not a regular file"},
        {"a folder", [&] { std::filesystem::create_directory(path); }, "is not a regular file"},
    };
    // A failed ASSERT returns only from the function it stands in, so inside this lambda it ends
    // one case and the loop goes on to the next.
    auto check = [&](const Case& c) {
        // Each case puts a different kind of thing at the same path, and mkfifo fails if the name
        // is taken. For the link, this removes the link itself and not its target.
        std::filesystem::remove_all(path);
        log->Clear();
        c.make();
        // Coming back at all is part of the check: a plain open of a FIFO without a writer blocks,
        // and /dev/zero has no end.
        const auto p = app::WindowFile::Load(path);
        if (!c.says) {
            ASSERT_TRUE(p);
            EXPECT_EQ(p->height, 960);
            EXPECT_TRUE(log->Entries().empty());
            return;
        }
        EXPECT_FALSE(p);
        ASSERT_EQ(log->Entries().size(), 1u);
        EXPECT_EQ(log->Entries()[0].level, engine::LogLevel::Warning);
        EXPECT_NE(log->Entries()[0].line.find(path + " " + c.says), std::string::npos) << log->Entries()[0].line;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check(c);
    }
}

}  // namespace
