#include "app/DataFolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TempFolder.h"

namespace {

using app::DataFolderLock;

// flock conflicts between two opens of the file even within one process, as between two games.
TEST(DataFolderLockTest, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
    apptest::TempFolder folder;
    const std::string dir = folder.path().string();
    auto first = std::make_unique<DataFolderLock>();
    std::string error;
    ASSERT_TRUE(first->Acquire(dir, error)) << error;

    DataFolderLock second;
    EXPECT_FALSE(second.Acquire(dir, error));
    EXPECT_EQ(error, "the data folder " + dir + " is in use by another crema");
    EXPECT_FALSE(second.held());

    first.reset();
    EXPECT_TRUE(second.Acquire(dir, error)) << error;
    EXPECT_TRUE(second.held());
}

TEST(DataFolderLockTest, AFolderWhereTheLockFileCannotBeMadeIsNamed) {
    apptest::TempFolder folder;
    // A plain file in the folder's place: not even root can make a file below it.
    const std::string notAFolder = folder.Write("file", "x");
    DataFolderLock lock;
    std::string error;
    EXPECT_FALSE(lock.Acquire(notAFolder, error));
    EXPECT_EQ(error, "cannot lock the data folder " + notAFolder + ": " + notAFolder + "/crema.lock: Not a directory");
}

}  // namespace
