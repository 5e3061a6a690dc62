#include "engine/services/StoreFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/services/Clock.h"
#include "engine/services/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Finds a name free for the database and for both journals, because a POSIX rename silently
// replaces its target. At second 100, "a.db" becomes "a.db.damaged-100", or "a.db.damaged-100-2"
// if any of the three is taken.
std::string AsideName(const std::string& path) {
    const std::string base = path + ".damaged-" + std::to_string(Clock::Current().NowUnixSeconds());
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-journal", ec) || fs::exists(name + "-wal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

void StoreFile::EnsureWritableFolder(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    // A bare file name has an empty parent path, which means the current directory.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec))
        throw std::runtime_error("KeyValueStore: cannot create the data folder \"" + folder.string() +
                                 "\"" + (ec ? ": " + ec.message() : ""));
    // Write and search permission on the folder are both needed, since SQLite creates its journal
    // beside the database.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        throw std::runtime_error("KeyValueStore: the data folder \"" + folder.string() + "\" is not writable");
}

std::string StoreFile::SetAside(const std::string& path) {
    const std::string aside = AsideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec)
        throw std::runtime_error("KeyValueStore: cannot move the damaged database \"" + path + "\" to \"" +
                                 aside + "\": " + ec.message());
    // A leftover journal belongs to the damaged file; SQLite would replay it into a fresh one.
    for (const char* suffix : {"-journal", "-wal"}) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
    }
    // The -shm file is only an index that SQLite rebuilds from the WAL, so it is deleted, not
    // kept.
    fs::remove(path + "-shm", ec);
    return aside;
}

void StoreFile::Copy(const std::string& from, const std::string& to, bool readOnlySource) {
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    std::string error;
    std::error_code ec;
    fs::remove(to, ec);
    // Read-write, as the store opens it: a hot journal is rolled back, not copied as it lies. A
    // backup has no journal and is never written.
    int rc = readOnlySource ? SQLITE_CANTOPEN : sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(source);
        source = nullptr;
        rc = sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, nullptr);
    }
    if (rc != SQLITE_OK) {
        error = source ? sqlite3_errmsg(source) : sqlite3_errstr(rc);
    } else {
        sqlite3_busy_timeout(source, 2000);
        rc = sqlite3_open_v2(to.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            error = target ? sqlite3_errmsg(target) : sqlite3_errstr(rc);
        } else if (sqlite3_exec(target, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(target);
        } else if (sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main"); !backup) {
            error = sqlite3_errmsg(target);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE) error = sqlite3_errstr(rc);
            else if (finished != SQLITE_OK) error = sqlite3_errmsg(target);
        }
    }
    sqlite3_close_v2(target);
    sqlite3_close_v2(source);
    if (!error.empty()) {
        fs::remove(to, ec);
        fs::remove(to + "-journal", ec);
        throw std::runtime_error("KeyValueStore: cannot back up \"" + from + "\": " + OneLine(error));
    }
}

// Only SQLite's own verdict on the file's contents: anything else (a full disk, an I/O error, a
// lock held elsewhere, no memory, no permission) is the machine's and leaves the file alone.
// Permissions are checked before SQLite opens the file, so a plain "read-only" comes from the file's
// header (a format SQLite may read but not write).
bool StoreFile::IsDamage(int code) {
    if (code == SQLITE_READONLY) return true;
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return true;
        default:
            return false;
    }
}

std::string StoreFile::OneLine(std::string text) { return Log::Outside(text); }

}  // namespace engine
