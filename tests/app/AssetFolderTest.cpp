/*
 * Checks which art folder app::AssetFolder::Find chooses, and the origin it reports, from an
 * override, the program's path and a source folder. Each test lays out real folders in a temporary
 * place, because the choice depends on what exists on disk.
 */
#include "app/AssetFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A program at PREFIX/bin/crema, with or without PREFIX/share/crema-works/assets beside it, and
// a source tree whose art may or may not be there.
TEST(AssetFolderTest, ChoosesOverrideThenInstalledArtThenSourceTree) {
    // overrideDir stands for the value of the environment setting, null when it is unset; origin
    // is the expected answer.
    struct Case {
        const char* name;
        const char* overrideDir;
        bool installed;
        bool sourceTree;
        const char* origin;
    };
    const Case cases[] = {
        {"override wins over both", "/elsewhere/art", true, true, "CREMA_ASSETS"},
        {"installed wins over the source tree", nullptr, true, true, "installed"},
        {"empty override is unset", "", true, false, "installed"},
        {"build tree reads the source tree", nullptr, false, true, "source tree"},
        {"neither there", nullptr, false, false, "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that art made for one is not found by the next.
        apptest::TempFolder folder;
        const fs::path prefix = folder.path() / "prefix";
        fs::create_directories(prefix / "bin");
        const fs::path installed = prefix / "share" / "crema-works" / "assets";
        if (c.installed) fs::create_directories(installed);
        const std::string source = folder / "src-assets";
        if (c.sourceTree) fs::create_directories(source);

        // The program file is never created: its path alone leads from PREFIX/bin/crema to
        // PREFIX/share/crema-works/assets.
        const auto found = app::AssetFolder::Find(c.overrideDir, prefix / "bin" / "crema", source);
        EXPECT_EQ(found.origin, c.origin);
        // The path must agree with the origin. For "missing" it is still the source folder,
        // although that does not exist.
        const std::string expected = found.origin == std::string("CREMA_ASSETS") ? c.overrideDir
                                     : found.origin == std::string("installed") ? installed.string()
                                                                                 : source;
        EXPECT_EQ(found.path, expected);
    }
}

// A file where the installed folder belongs is not art; the program's path may be a relative one.
TEST(AssetFolderTest, InstalledArtMustBeAFolder) {
    apptest::TempFolder folder;
    fs::create_directories(folder.path() / "share" / "crema-works");
    folder.Write("share/crema-works/assets", "not a folder");
    const std::string source = folder / "src-assets";
    fs::create_directories(source);
    EXPECT_EQ(app::AssetFolder::Find(nullptr, folder.path() / "bin" / "crema", source).origin, "source tree");
    // An empty program path gives no installed art here, so the source tree is used.
    EXPECT_EQ(app::AssetFolder::Find(nullptr, "", source).origin, "source tree");
}

}  // namespace
