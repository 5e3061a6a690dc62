/*
 * Claims a data folder for one process with a flock on a file in it: Acquire keeps the locked
 * descriptor and the destructor closes it, which gives the lock up.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool DataFolderLock::Acquire(const std::string& folder, std::string& error) {
    // Opening the file again would make a second descriptor, which the lock on the first would
    // refuse.
    if (fd_ >= 0) return true;
    const std::string file = folder + "/" + FileName;
    // Close-on-exec: a program the game starts (the address opener) must not keep the folder locked.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot lock the data folder " + folder + ": " + file + ": " + std::strerror(errno);
        return false;
    }
    int rc;
    do {
        // Does not wait: a folder in use fails at once.
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        error = err == EWOULDBLOCK ? "the data folder " + folder + " is in use by another crema"
                                   : "cannot lock the data folder " + folder + ": " + std::strerror(err);
        return false;
    }
    fd_ = fd;
    return true;
}

}  // namespace app
