#pragma once
#include <string>

namespace app {

// An exclusive lock on the data folder, held for the whole run: two games on one folder would
// write the same store and factory file over each other. The lock is a flock on a file in the
// folder, so it goes with the process however that ends, and a crash leaves nothing to clean up.
class DataFolderLock {
public:
    static constexpr const char* FileName = "crema.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock on the folder (which must exist). On failure returns false with one line in
    // error: another process holds it, or the lock file cannot be made.
    bool Acquire(const std::string& folder, std::string& error);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace app
