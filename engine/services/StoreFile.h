#pragma once
#include <string>

namespace engine {

// The key-value store's SQLite file seen as a file: the folder it lives in, setting a damaged one
// aside, copying a good one. What the store keeps inside the file is KeyValueStore's.
class StoreFile {
public:
    // Creates the file's folder when missing. Throws std::runtime_error when it cannot be created
    // or written.
    static void EnsureWritableFolder(const std::string& path);
    // Renames the file and its journal to "<path>.damaged-<unix seconds>" (with "-2", "-3"... when
    // taken), bytes kept, and returns that name. Throws std::runtime_error when the rename fails.
    static std::string SetAside(const std::string& path);
    // Copies the database at from into a new file at to through SQLite's online backup, so a journal
    // left by a crash is rolled back rather than copied; a read-only source (a backup) is only read.
    // Throws std::runtime_error naming the reason; to is then removed.
    static void Copy(const std::string& from, const std::string& to, bool readOnlySource = false);

    // Whether an SQLite result code that stopped an open or check is the file's own fault (set it
    // aside: SQLite says it is no database, or a corrupt one) rather than the machine's: permissions,
    // a full disk, an I/O error, a lock held elsewhere, no memory.
    static bool IsDamage(int code);
    // SQLite's reports run over several lines; a log line wants one short line.
    static std::string OneLine(std::string text);
};

}  // namespace engine
