/*
 * Checks how the window's position and size are stored on disk and read back. Each test works in
 * its own temp folder while a capturing sink stands in for the log, so a test can tell a silent
 * refusal from a logged one. A missing file must load as nothing without a word, and a damaged one
 * as nothing with one warning.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TempFolder.h"
#include "app/WindowFile.h"
#include "engine/services/Log.h"

namespace {

class WindowFileTest : public ::testing::Test {
protected:
    // SetSink hands back the sink it replaces; TearDown puts it back so that later tests in the
    // process log as before.
    void SetUp() override { previousSink = engine::Log::SetSink(log); }
    void TearDown() override { engine::Log::SetSink(previousSink); }

    apptest::TempFolder folder;
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
    std::shared_ptr<engine::LogSink> previousSink;
};

TEST_F(WindowFileTest, SavesAtomicallyAndReadsBack) {
    const std::string path = folder / "window.json";
    std::string error;
    ASSERT_TRUE(app::WindowFile::Save(path, {-30, 45, 600, 1000}, error)) << error;
    // The temporary name beside the target must be gone once Save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    const auto p = app::WindowFile::Load(path);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, -30);
    EXPECT_EQ(p->y, 45);
    EXPECT_EQ(p->width, 600);
    EXPECT_EQ(p->height, 1000);

    EXPECT_FALSE(app::WindowFile::Load(folder / "none.json"));
    EXPECT_TRUE(log->Entries().empty()) << "a first start has no file: nothing to say";

    EXPECT_FALSE(app::WindowFile::Save(folder / "no/such/folder/window.json", {0, 0, 540, 960}, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST_F(WindowFileTest, ADamagedFileIsLoggedAndIgnored) {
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
        // Clearing per case makes the count below belong to this text alone.
        log->Clear();
        const std::string path = folder.Write("window.json", text);
        EXPECT_FALSE(app::WindowFile::Load(path)) << text;
        // An ASSERT, since the next two lines index entry 0 and must not run on an empty list.
        ASSERT_EQ(log->Entries().size(), 1u) << text;
        EXPECT_EQ(log->Entries()[0].level, engine::LogLevel::Warning);
        EXPECT_NE(log->Entries()[0].line.find(path), std::string::npos);
    }
}

}  // namespace
