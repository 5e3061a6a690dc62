/*
 * Runs the two support commands on a data folder: one prints its backups, the other puts one of
 * them back. Both start with Lock, which also settles a restore that was cut short, so neither
 * reads the backups while the live saves are half replaced. A backup's number is its position in
 * Backups::List counted from 1, so a number printed by List fits Restore until a new backup shifts
 * the positions.
 */
#include "app/BackupCommand.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <vector>

#include "app/Backups.h"
#include "app/DataFolderLock.h"

namespace app {

namespace {

void Fail(const std::string& line) { std::fprintf(stderr, "crema: %s\n", line.c_str()); }

}  // namespace

bool BackupCommand::Lock(const std::string& folder, DataFolderLock& lock) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Fail("cannot create the data folder " + folder + ": " + ec.message());
        return false;
    }
    std::string error;
    if (!lock.Acquire(folder, error)) {
        Fail(error);
        return false;
    }
    // Comes after the lock, because it moves or deletes staged files that another process on the
    // folder could still be writing.
    try {
        Backups(folder).FinishInterruptedRestore();
    } catch (const std::exception& e) {
        Fail(e.what());
        return false;
    }
    return true;
}

namespace {

// An empty factory file, for example, reads "CoffeeFactory 0 bytes, does not load (empty)".
std::string Describe(const char* name, const Backups::File& f) {
    std::string text = name;
    if (!f.present) return text + " missing";
    text += " " + std::to_string(f.size) + " bytes, ";
    return text + (f.loads ? "loads" : "does not load (" + f.problem + ")");
}

}  // namespace

int BackupCommand::List(const std::string& dataFolder) {
    DataFolderLock lock;
    if (!Lock(dataFolder, lock)) return 1;
    const std::vector<Backups::Backup> list = Backups(dataFolder).List();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Backups::Backup& b = list[i];
        std::printf("%zu\t%s\t%s\t%s\n", i + 1, b.name.c_str(), Describe(Backups::StoreName, b.store).c_str(),
                    Describe(Backups::FactoryName, b.factory).c_str());
    }
    return 0;
}

int BackupCommand::Restore(const std::string& dataFolder, int64_t number, int64_t localTicks) {
    DataFolderLock lock;
    if (!Lock(dataFolder, lock)) return 1;
    Backups backups(dataFolder);
    const std::vector<Backups::Backup> list = backups.List();
    // With 3 backups, 1 to 3 pass and 0 or 4 return 2; with none, every number is refused.
    if (number < 1 || static_cast<uint64_t>(number) > list.size()) {
        Fail("usage: --restore-backup N: there is no backup " + std::to_string(number) + " in " +
             backups.folder().string() + " (" + std::to_string(list.size()) + " backup(s); see --list-backups)");
        return 2;
    }
    // Taken from the list read before BackUp adds a folder, so the number still means what the
    // user saw.
    const Backups::Backup chosen = list[static_cast<std::size_t>(number - 1)];
    if (!chosen.store.loads && !chosen.factory.loads) {
        Fail("usage: --restore-backup N: backup " + std::to_string(number) + " (" + chosen.name +
             ") holds no save that loads");
        return 2;
    }
    std::string saved;
    try {
        // The chosen backup is passed as the one to spare: with five kept and number 5 chosen,
        // pruning after this new backup would otherwise delete the very files to restore.
        saved = backups.BackUp(localTicks, chosen.name);
    } catch (const std::exception& e) {
        // Without a copy of what is there now, the restore could not be undone.
        Fail("cannot back up the saves before the restore: " + std::string(e.what()));
        return 1;
    }
    std::string restored, kept;
    // Each call also adds to the closing message. At least one of the two returns true, since a
    // backup with no loadable save was refused above.
    auto choose = [&](const char* name, const Backups::File& f) {
        if (f.loads) {
            restored += std::string(restored.empty() ? "" : " and ") + name;
            return true;
        }
        kept += std::string(kept.empty() ? "" : "; ") + "kept the current " + name + ": the backup's " +
                (f.present ? "does not load" : "is missing");
        return false;
    };
    const bool store = choose(Backups::StoreName, chosen.store);
    const bool factory = choose(Backups::FactoryName, chosen.factory);
    try {
        backups.Restore(chosen, store, factory);
    } catch (const std::exception& e) {
        Fail("cannot restore backup " + std::to_string(number) + ": " + e.what());
        return 1;
    }
    std::string line = "restored " + restored + " from backup " + std::to_string(number) + " (" + chosen.name + ")";
    if (!saved.empty()) line += "; the saves before it are backup 1 (" + saved + ")";
    if (!kept.empty()) line += "; " + kept;
    std::printf("%s\n", line.c_str());
    return 0;
}

}  // namespace app
