/*
 * Checks that a write through AtomicFile replaces a file whole or leaves the old one as it was.
 * Each test gets its own temporary folder, writes to "save" in it, then reads the bytes back and
 * lists the folder, so a leftover temporary shows up whatever its name is. Failures are provoked
 * with folders placed where a file has to go, through both the throwing Write and TryWrite, which
 * reports by its result and an error text.
 */
#include "engine/services/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::AtomicFile;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "crema-atomic-XXXXXX").string();
        // mkdtemp replaces the X's in pattern itself, so dir can only be taken from it afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};

TEST_F(AtomicFileTest, WritesTheExactBytesOverTheOldFileAndLeavesNothingBeside) {
    const std::string file = (dir / "save").string();
    // The length is given because the text holds a zero byte; without it the string would end
    // after "a".
    const std::string bytes("a\0b\n", 4);
    for (auto temporary : {AtomicFile::Temporary::Fixed, AtomicFile::Temporary::Unique}) {
        // The old text is longer than the four new bytes, so a write that failed to shorten the
        // file would show.
        std::ofstream(file) << "an older and longer text";
        AtomicFile::Write(file, bytes, temporary);
        EXPECT_EQ(Read(file), bytes);
        EXPECT_EQ(Names(), std::vector<std::string>{"save"});
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
}

// A write that cannot be done throws naming the file, keeps the old one and leaves no temporary.
TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const std::string file = (dir / "save").string();
    std::ofstream(file) << "old";
    fs::create_directories(dir / "save.tmp" / "x");   // a folder in the temporary's place
    try {
        AtomicFile::Write(file, "new");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
    EXPECT_EQ(Read(file), "old");

    // A folder where the file goes: the rename fails and the temporary goes.
    fs::remove_all(dir / "save.tmp");
    fs::remove(file);
    // The inner folder keeps "save" from being empty, so nothing can replace it as an empty
    // folder.
    fs::create_directories(dir / "save" / "inside");
    std::string error;
    EXPECT_FALSE(AtomicFile::TryWrite(file, "new", error, AtomicFile::Temporary::Unique));
    EXPECT_NE(error.find("cannot replace " + file), std::string::npos) << error;
    EXPECT_EQ(Names(), std::vector<std::string>{"save"});
}

}  // namespace
