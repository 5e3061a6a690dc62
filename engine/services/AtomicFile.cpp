/*
 * Replaces a file by way of a temporary one in the same folder. The order matters: the bytes are
 * synced before the rename, so the name never leads to contents still on their way to disk.
 * TryWrite does the work and reports a failure as text, which Write turns into an exception.
 */
#include "engine/services/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace engine {

namespace {

// write may take fewer bytes than offered: if it takes 4 of 10, the next round offers the other 6.
// A call interrupted by a signal is repeated. Empty input succeeds without a call.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool AtomicFile::TryWrite(const std::string& path, std::string_view bytes, std::string& error, Temporary temporary) {
    // mkostemp overwrites the six X's in place, so temp then holds the real name for the messages,
    // unlink and rename below.
    std::string temp = temporary == Temporary::Fixed ? FixedTemporary(path) : path + ".XXXXXX";
    const int fd = temporary == Temporary::Fixed ? ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                                                 : ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    // mkostemp makes the file for its owner alone.
    if (temporary == Temporary::Unique) ::fchmod(fd, 0644);
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept now because close may change errno.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        error = "cannot write " + temp + ": " + std::strerror(written ? errno : writeErrno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is durable once the folder is synced; some file systems refuse that, and
    // the contents are safe either way.
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare name such as "save.json" has no parent path; its folder is the current one.
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFile::Write(const std::string& path, std::string_view bytes, Temporary temporary) {
    std::string error;
    if (!TryWrite(path, bytes, error, temporary)) throw std::runtime_error(error);
}

}  // namespace engine
