#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Copies of the two saves (the store and the factory file) taken at each start, in the data
// folder's backups/ folder: one folder per start, named by the local time of the engine clock and
// a counter, "20260101T120000-1". A name never sorts before the newest one already there, even when
// the clock has gone back, so the newest start is always the last name. The newest Kept are kept.
// A backup is made in a temporary folder and renamed into place, so a crash leaves no half backup.
// The caller holds the data folder's lock.
class Backups {
public:
    static constexpr int Kept = 5;
    static constexpr const char* FolderName = "backups";
    static constexpr const char* StoreName = "prefs.sqlite";
    static constexpr const char* FactoryName = "CoffeeFactory";

    struct File {
        bool present = false;
        std::uintmax_t size = 0;
        bool loads = false;
        std::string problem;   // why it does not load
    };
    struct Backup {
        std::string name;
        std::filesystem::path folder;
        File store, factory;
    };

    explicit Backups(std::string dataFolder);

    // Copies the current saves into a new backup, stamped with the local time given (engine clock
    // ticks), then removes the oldest beyond Kept, never `spare`. Returns the new backup's name, ""
    // when neither save exists (a first run). A store SQLite cannot read is left out with a warning.
    // Throws std::runtime_error when the backup cannot be written; nothing of it is left then.
    std::string BackUp(int64_t localTicks, const std::string& spare = "");

    // The backup at a start, logged. A failure is logged too, and the start goes on: the saves
    // themselves are untouched.
    void BackUpAtStart(int64_t localTicks);

    // Every backup, newest first, each file checked as the game would load it.
    std::vector<Backup> List() const;

    // Put the newest good copy of that save at target (atomically) and return its name for the log,
    // "backups/NAME/prefs.sqlite"; "" when no backup has one that loads. Skipped ones are logged.
    std::string RecoverStore(const std::string& target) const;
    std::string RecoverFactory(const std::string& target) const;

    // Puts a backup's copy of one save at target, atomically. Throws std::runtime_error.
    static void PutStore(const std::filesystem::path& copy, const std::string& target);
    static void PutFactory(const std::filesystem::path& copy, const std::string& target);

    // Puts the backup's copies of the saves chosen back in place, all or nothing: each is staged
    // beside its live file ("<name>.restoring"), a marker file says the restore is committed, then
    // they are moved in and the marker removed. Throws std::runtime_error when staging fails; the
    // live files are untouched then.
    void Restore(const Backup& backup, bool store, bool factory) const;
    // At every start, once the lock is held: a committed restore that a crash interrupted is
    // finished; staged files without the marker are removed. One log line either way.
    void FinishInterruptedRestore() const;

    static constexpr const char* RestoreMarker = "restore.committed";
    static constexpr const char* Staged = ".restoring";

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::vector<std::string> Names() const;   // oldest first
    std::string NextName(int64_t localTicks) const;
    void Prune(const std::string& spare) const;
    static File CheckStore(const std::filesystem::path& file);
    static File CheckFactory(const std::filesystem::path& file);
    // Moves the staged files in, then removes the marker.
    void MoveStagedIn() const;

    std::filesystem::path data_;
    std::filesystem::path folder_;
};

}  // namespace app
