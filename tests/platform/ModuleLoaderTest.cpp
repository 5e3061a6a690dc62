/*
 * Checks which folders are searched for modules and in what order: the program's own, then
 * lib/crema-works next to it, then the build's module folder if the program lies in the build
 * tree. One test passes made-up paths to SearchFolders, the other asks DefaultFolders about the
 * running test program.
 */
#include "platform/ModuleLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::ModuleLoader;
using Folders = std::vector<std::string>;

TEST(ModuleLoaderTest, TheBuildFolderIsSearchedOnlyForAProgramInsideItsBuildTree) {
    struct Case {
        const char* name;
        const char* program;
        const char* buildTree;
        // Compared as a whole, so order and length count. The game in build/app has the modules
        // folder as its own, so that is expected first and not repeated at the end.
        Folders folders;
    };
    const std::string modules = "/src/crema/build/app";
    // Paths are expected as spelled, with ".." left in.
    const Case cases[] = {
        {"a test in the build tree", "/src/crema/build/tests/platform_tests", "/src/crema/build",
         {"/src/crema/build/tests", "/src/crema/build/lib/crema-works", modules}},
        {"the game in the build tree", "/src/crema/build/app/crema", "/src/crema/build",
         {modules, "/src/crema/build/lib/crema-works"}},
        {"the build folder named with a trailing slash", "/src/crema/build/tests/app_tests", "/src/crema/build/",
         {"/src/crema/build/tests", "/src/crema/build/lib/crema-works", modules}},
        {"an installed game", "/usr/bin/crema", "/src/crema/build", {"/usr/bin", "/usr/lib/crema-works"}},
        {"an installed game under a prefix", "/opt/crema/bin/crema", "/src/crema/build",
         {"/opt/crema/bin", "/opt/crema/lib/crema-works"}},
        {"a copied game", "/home/ann/games/crema", "/src/crema/build", {"/home/ann/games", "/home/ann/lib/crema-works"}},
        {"a folder whose name only begins like the build's", "/src/crema/build2/app/crema", "/src/crema/build",
         {"/src/crema/build2/app", "/src/crema/build2/lib/crema-works"}},
        {"a path that leaves the build tree", "/src/crema/build/../elsewhere/crema", "/src/crema/build",
         {"/src/crema/build/../elsewhere", "/src/crema/build/../lib/crema-works"}},
        {"no build compiled in", "/src/crema/build/app/crema", "", {modules, "/src/crema/build/lib/crema-works"}},
        {"an unknown program", "", "/src/crema/build", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModuleLoader::SearchFolders(c.program, c.buildTree, modules), c.folders) << c.name;
    }
}

TEST(ModuleLoaderTest, ThisTestProgramRunsFromItsBuildTreeAndFindsTheBuildsModules) {
    const Folders folders = ModuleLoader::DefaultFolders();
    // Stops here on a mismatch, as back() on an empty vector is undefined. The third folder is the
    // build's.
    ASSERT_EQ(folders.size(), 3u);
    // Both sides are made canonical so that two spellings of one folder compare equal.
    EXPECT_EQ(std::filesystem::weakly_canonical(folders.back()),
              std::filesystem::weakly_canonical(std::filesystem::path(CREMA_HTTP_MODULE).parent_path()));
}

}  // namespace
