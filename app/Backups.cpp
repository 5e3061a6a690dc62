/*
 * Makes, lists, prunes and restores dated copies of the two saves. The folder names are the only
 * index: Names parses and sorts them, NextName picks one after the last, and pruning, listing and
 * recovery rely on that order. A restore stages its files beside the live ones, commits with a
 * marker file and then moves them in, a step that can be repeated after a crash.
 * FinishInterruptedRestore therefore has to run before the saves are opened or backed up, or a
 * committed restore could be seen half done.
 */
#include "app/Backups.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/services/AtomicFile.h"
#include "engine/services/Clock.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "engine/services/StoreFile.h"
#include "game/Controllers/CoffeeFactoryLoader.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// Where a backup is made before it is renamed into place; a crash leaves only this behind.
constexpr const char* Incomplete = ".incomplete";
constexpr std::size_t StampLength = 15;   // YYYYMMDDTHHMMSS

// The sort key of a backup. Stamps have a fixed width, so comparing them as text gives time order;
// counters are compared as numbers, so "-10" comes after "-9", which comparing whole names as text
// would reverse.
struct Name {
    std::string stamp;
    uint64_t counter = 0;
    bool operator<(const Name& other) const {
        return stamp != other.stamp ? stamp < other.stamp : counter < other.counter;
    }
};

// Accepts 15 characters of stamp, a dash and at least one digit. The length is tested first, so
// the fixed positions can be read. Only the shape is checked, not whether the date exists. The
// temporary folder's name fails here, which keeps an unfinished backup out of listing, pruning and
// recovery.
bool ParseName(std::string_view text, Name& out) {
    if (text.size() < StampLength + 2 || text[8] != 'T' || text[StampLength] != '-') return false;
    for (std::size_t i = 0; i < StampLength; ++i)
        if (i != 8 && (text[i] < '0' || text[i] > '9')) return false;
    const std::string_view digits = text.substr(StampLength + 1);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
    // Only digits are left by now, so what can still fail is a number too large for 64 bits; such
    // a folder is not treated as a backup.
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out.counter);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
    out.stamp = std::string(text.substr(0, StampLength));
    return true;
}

std::string Stamp(int64_t localTicks) {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, engine::Clock::TicksPerSecond>>;
    // The ticks are local time already, so no time zone is applied and sys_seconds serves only for
    // the calendar arithmetic. Rounding down, also before 1970, keeps the time of day below within
    // 0 to 24 hours.
    const auto sinceEpoch = std::chrono::floor<std::chrono::seconds>(Ticks(localTicks - engine::Clock::UnixEpochTicks));
    const std::chrono::sys_seconds time(sinceEpoch);
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss clock(time - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

// Reads errno when called, so it must run before any close or clean-up that could change it.
std::runtime_error Failure(const std::string& what, const fs::path& file) {
    return std::runtime_error(what + " " + file.string() + ": " + std::strerror(errno));
}

// A rename into the folder is durable once the folder is synced; some file systems refuse that,
// and the contents are synced already.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Copies the bytes of a plain file and makes the copy durable. Throws std::runtime_error.
void CopyDurably(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw Failure("cannot read", from);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        const auto error = Failure("cannot write", to);
        ::close(in);
        throw error;
    }
    // The failing step, or nullptr; errno is kept from it.
    const char* failed = nullptr;
    // The file named in the error: the target, unless reading the source is what failed.
    const fs::path* which = &to;
    char buffer[16384];
    while (!failed) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            failed = "cannot read";
            which = &from;
        }
        if (got <= 0) break;
        // A write may take less than it was given: if 10000 of 16384 bytes go out, the next call
        // starts at offset 10000 and asks for the other 6384. An interrupted write is simply
        // repeated.
        for (ssize_t done = 0; !failed && done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put >= 0) done += put;
            else if (errno != EINTR) failed = "cannot write";
        }
    }
    // The bytes must be on disk before a caller renames the copy's folder or writes the restore
    // marker, since both declare the copy complete.
    if (!failed && ::fsync(out) != 0) failed = "cannot write";
    if (failed) {
        const auto error = Failure(failed, *which);
        ::close(in);
        ::close(out);
        throw error;
    }
    ::close(in);
    // Some file systems report a failed write only at close, so this result counts as well.
    if (::close(out) != 0) throw Failure("cannot write", to);
}

// Appends to text, so callers pass an empty string. After an error text may hold part of the file
// and must not be used.
bool ReadText(const fs::path& file, std::string& text, std::string& problem) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        problem = std::strerror(errno);
        return false;
    }
    char buffer[16384];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    const bool ok = !std::ferror(f);
    if (!ok) problem = "read error";
    std::fclose(f);
    return ok;
}

}  // namespace

Backups::Backups(std::string dataFolder) : data_(std::move(dataFolder)), folder_(data_ / FolderName) {}

std::vector<std::string> Backups::Names() const {
    std::vector<std::pair<Name, std::string>> found;
    std::error_code ec;
    // A backups folder that does not exist yet sets ec, so the loop never starts and the result is
    // empty instead of an exception.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        Name name;
        const std::string text = it->path().filename().string();
        if (it->is_directory(ec) && ParseName(text, name)) found.emplace_back(std::move(name), text);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (auto& entry : found) names.push_back(std::move(entry.second));
    return names;
}

// With newest "20260101T120000-2", a clock at 12:00:01 gives "20260101T120001-1", while a clock at
// 11:59:00 or still at 12:00:00 gives "20260101T120000-3".
std::string Backups::NextName(int64_t localTicks) const {
    Name next{Stamp(localTicks), 1};
    const std::vector<std::string> names = Names();
    Name newest;
    if (!names.empty() && ParseName(names.back(), newest) && !(newest < next)) {
        // Equal stamps, or a clock put back: still after the newest, so pruning keeps this start.
        next.stamp = newest.stamp;
        next.counter = newest.counter + 1;
    }
    return next.stamp + "-" + std::to_string(next.counter);
}

std::string Backups::BackUp(int64_t localTicks, const std::string& spare) {
    const fs::path store = data_ / StoreName;
    const fs::path factory = data_ / FactoryName;
    std::error_code ec;
    const bool hasStore = fs::is_regular_file(store, ec);
    const bool hasFactory = fs::is_regular_file(factory, ec);
    if (!hasStore && !hasFactory) return "";

    const fs::path temp = folder_ / Incomplete;
    // Clears what a crash left, so an old copy of one save cannot end up in the same backup as a
    // new copy of the other.
    fs::remove_all(temp, ec);
    fs::create_directories(temp, ec);
    if (ec) throw std::runtime_error("cannot make " + temp.string() + ": " + ec.message());
    bool any = false;
    // The two saves fail differently: a std::runtime_error from the store only leaves the store
    // out, while a factory file that cannot be copied abandons the whole backup.
    try {
        if (hasStore) {
            try {
                engine::KeyValueStore::BackUp(store.string(), (temp / StoreName).string());
                any = true;
            } catch (const std::runtime_error& e) {
                // A damaged store is set aside by the store itself; a backup of it could restore nothing.
                engine::Log::Warning(std::string("backup: ") + StoreName + " left out: " + e.what());
            }
        }
        if (hasFactory) {
            CopyDurably(factory, temp / FactoryName);
            any = true;
        }
    } catch (...) {
        fs::remove_all(temp, ec);
        throw;
    }
    // Reached when the store was the only save and could not be backed up. No folder is added, so
    // no older backup is pruned for it.
    if (!any) {
        fs::remove_all(temp, ec);
        return "";
    }
    // The copies' directory entries are synced before the rename, so that the final name does not
    // outlive a power cut without its files.
    SyncFolder(temp);
    const std::string name = NextName(localTicks);
    fs::rename(temp, folder_ / name, ec);
    if (ec) {
        const std::string message = "cannot move " + temp.string() + " to " + (folder_ / name).string() + ": " + ec.message();
        fs::remove_all(temp, ec);
        throw std::runtime_error(message);
    }
    SyncFolder(folder_);
    // Pruning waits until the new backup is in place, so a failed one never costs an old one. When
    // another backup is spared, the new one still stays, being the last name among those kept.
    Prune(spare.empty() ? name : spare);
    return name;
}

void Backups::BackUpAtStart(int64_t localTicks) {
    try {
        const std::string name = BackUp(localTicks);
        if (!name.empty()) engine::Log::Info("saves backed up to " + (folder_ / name).string());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("cannot back up the saves: ") + e.what());
    }
}

// Six backups with the oldest spared: it leaves the list, keep becomes 4 and five names remain, so
// only the second oldest is removed. Nothing is thrown; a folder that cannot be removed is logged
// and met again at the next prune.
void Backups::Prune(const std::string& spare) const {
    std::vector<std::string> names = Names();
    // The spare one counts among those kept.
    const std::size_t keep = std::erase(names, spare) > 0 ? Kept - 1 : Kept;
    // Written as a sum because the sizes are unsigned: with two names and keep at 5, a subtraction
    // would wrap round to a huge count.
    for (std::size_t i = 0; i + keep < names.size(); ++i) {
        std::error_code ec;
        fs::remove_all(folder_ / names[i], ec);
        if (ec) engine::Log::Warning("cannot remove the old backup " + (folder_ / names[i]).string() + ": " + ec.message());
    }
}

Backups::File Backups::CheckStore(const fs::path& file) {
    File f;
    std::error_code ec;
    f.present = fs::is_regular_file(file, ec);
    if (!f.present) return f;
    f.size = fs::file_size(file, ec);
    f.loads = engine::KeyValueStore::Loads(file.string(), f.problem);
    return f;
}

// Loads turns true only when the text could be read, is not empty and is accepted by the parser
// the factory loader provides. A missing file returns early with an empty problem, so callers test
// present first.
Backups::File Backups::CheckFactory(const fs::path& file) {
    File f;
    std::error_code ec;
    f.present = fs::is_regular_file(file, ec);
    if (!f.present) return f;
    f.size = fs::file_size(file, ec);
    std::string text;
    if (!ReadText(file, text, f.problem)) return f;
    // An empty file is a factory with nothing bought yet: no progress to go back to.
    if (text.empty()) f.problem = "empty";
    else f.loads = CoffeeFactoryLoader::Parses(text, f.problem);
    return f;
}

std::vector<Backups::Backup> Backups::List() const {
    std::vector<Backup> list;
    const std::vector<std::string> names = Names();
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        Backup b;
        b.name = *it;
        b.folder = folder_ / *it;
        b.store = CheckStore(b.folder / StoreName);
        b.factory = CheckFactory(b.folder / FactoryName);
        list.push_back(std::move(b));
    }
    return list;
}

namespace {

// The newest backup whose copy of the save loads, put at target; "" when none does.
template <typename Check, typename Put>
std::string RecoverNewest(const std::vector<std::string>& oldestFirst, const fs::path& folder, const char* file,
                          const std::string& target, Check check, Put put) {
    for (auto it = oldestFirst.rbegin(); it != oldestFirst.rend(); ++it) {
        const fs::path copy = folder / *it / file;
        const Backups::File f = check(copy);
        const std::string name = std::string(Backups::FolderName) + "/" + *it + "/" + file;
        if (!f.present) continue;
        if (!f.loads) {
            engine::Log::Warning("backup " + name + " does not load (" + f.problem + "); trying an older one");
            continue;
        }
        // A copy that loads but cannot be put in place also sends the loop on to the next older
        // one. An empty result can therefore mean that good copies exist but none could be
        // written.
        try {
            put(copy, target);
            return name;
        } catch (const std::runtime_error& e) {
            engine::Log::Error("cannot restore " + name + ": " + e.what());
        }
    }
    return "";
}

}  // namespace

std::string Backups::RecoverStore(const std::string& target) const {
    return RecoverNewest(Names(), folder_, StoreName, target, CheckStore, PutStore);
}

std::string Backups::RecoverFactory(const std::string& target) const {
    return RecoverNewest(Names(), folder_, FactoryName, target, CheckFactory, PutFactory);
}

void Backups::PutStore(const fs::path& copy, const std::string& target) {
    // The temporary file sits in the target's own folder, so the rename stays on one file system
    // and replaces the old store in a single step.
    const std::string temp = target + Staged;
    engine::StoreFile::Copy(copy.string(), temp, true);
    // A journal beside the old file would be played into the new one.
    std::error_code ec;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(target + suffix, ec);
    // The old side files are gone by now, so there is no moment when the new store stands beside
    // them.
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw std::runtime_error("cannot move " + temp + " to " + target);
    }
    SyncFolder(fs::path(target).parent_path());
}

void Backups::PutFactory(const fs::path& copy, const std::string& target) {
    std::string text, problem;
    if (!ReadText(copy, text, problem)) throw std::runtime_error("cannot read " + copy.string() + ": " + problem);
    // The temporary name the game's own saves use: one left by a crash here is removed at the next start.
    engine::AtomicFile::Write(target, text);
}

// An error up to and including the writing of the marker removes the staged files again. After
// that there is no way back: if moving in fails, the marker and the remaining staged files stay,
// and FinishInterruptedRestore completes the work later.
void Backups::Restore(const Backup& backup, bool store, bool factory) const {
    const fs::path storeStaged = data_ / (std::string(StoreName) + Staged);
    const fs::path factoryStaged = data_ / (std::string(FactoryName) + Staged);
    const fs::path marker = data_ / RestoreMarker;
    std::error_code ec;
    try {
        if (store) engine::StoreFile::Copy((backup.folder / StoreName).string(), storeStaged.string(), true);
        if (factory) CopyDurably(backup.folder / FactoryName, factoryStaged);
        // Makes the staged names durable before the marker exists, because a marker found after a
        // crash is taken to mean that every staged file is there.
        SyncFolder(data_);
        // The commit of the restore: from here on a start finishes it.
        engine::AtomicFile::Write(marker.string(), "");
    } catch (...) {
        fs::remove(storeStaged, ec);
        fs::remove(factoryStaged, ec);
        throw;
    }
    MoveStagedIn();
}

// Can be run again after stopping at any step, since a save is moved only while its staged file
// exists. After a crash between the two renames, the next run finds just
// "CoffeeFactory.restoring", moves it and removes the marker.
void Backups::MoveStagedIn() const {
    std::error_code ec;
    const std::string store = (data_ / StoreName).string();
    const fs::path storeStaged = store + Staged;
    // The side files are removed only while a staged store is waiting; once it has been moved in,
    // a journal there belongs to the new store.
    if (fs::exists(storeStaged, ec)) {
        // A journal beside the old file would be played into the new one.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(store + suffix, ec);
        fs::rename(storeStaged, store, ec);
        if (ec) throw std::runtime_error("cannot move " + storeStaged.string() + " to " + store + ": " + ec.message());
    }
    const fs::path factory = data_ / FactoryName;
    const fs::path factoryStaged = factory.string() + Staged;
    if (fs::exists(factoryStaged, ec)) {
        fs::rename(factoryStaged, factory, ec);
        if (ec) throw std::runtime_error("cannot move " + factoryStaged.string() + " to " + factory.string() + ": " + ec.message());
    }
    // The moves must be durable before the marker goes. Otherwise a power cut could keep the
    // removal but lose a move, and the next start would delete the staged file as uncommitted.
    SyncFolder(data_);
    fs::remove(data_ / RestoreMarker, ec);
    SyncFolder(data_);
}

void Backups::FinishInterruptedRestore() const {
    std::error_code ec;
    // The marker alone decides: with it the restore is completed, without it the staged files are
    // dropped.
    if (fs::exists(data_ / RestoreMarker, ec)) {
        MoveStagedIn();
        engine::Log::Warning("finished a restore of the saves that was interrupted");
        return;
    }
    // Without a marker no live save has been replaced, so the staged files can go. In the loop
    // remove stands left of the ||, so each name is tried even after an earlier one was removed.
    bool removed = false;
    // The store's copy may have left its own journal.
    for (const std::string& name : {std::string(StoreName) + Staged, std::string(StoreName) + Staged + "-journal",
                                    std::string(FactoryName) + Staged, std::string(RestoreMarker) + ".tmp"})
        removed = fs::remove(data_ / name, ec) || removed;
    if (removed) engine::Log::Warning("removed the files of a restore of the saves that was interrupted before it was committed");
}

}  // namespace app
