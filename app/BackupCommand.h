#pragma once
#include <cstdint>
#include <string>

namespace app {

class DataFolderLock;

// crema --list-backups and --restore-backup N, for support: with the game not running, they take
// the data folder's lock like any run, print on stdout and return the exit status (2 for a backup
// number that names none, 1 for a folder in use or a file that cannot be written), each error one
// line on stderr.
class BackupCommand {
public:
    // One line per backup, newest first: number, name, then each save with its size and whether it
    // loads.
    static int List(const std::string& dataFolder);
    // Puts the saves of backup `number` in place, each atomically; the saves there before are first
    // backed up as a new backup (stamped with localTicks), so the restore can be undone. A save
    // the backup lacks, or whose copy does not load, is left as it is.
    static int Restore(const std::string& dataFolder, int64_t number, int64_t localTicks);
    // Takes the folder's lock for a command (made when missing) and finishes an interrupted
    // restore there; false, with one line on stderr, when it cannot.
    static bool Lock(const std::string& folder, DataFolderLock& lock);
};

}  // namespace app
