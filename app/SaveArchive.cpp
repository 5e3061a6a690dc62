/*
 * Packs a data folder's key-value store and factory text into one JSON archive, and puts such an
 * archive back. Export takes the folder's lock and leaves the work to Write, which gathers the
 * store's entries, chooses the factory text and writes the file. Import first has Load read and
 * check the whole archive into a Pref list and a string; only then does it lock the folder, back
 * up the present saves, build a staging folder from the pair and restore from that. Check stops
 * after Load, so it judges a file by the same rules as Import.
 */
#include "app/SaveArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "app/BackupCommand.h"
#include "app/Backups.h"
#include "app/DataFolderLock.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/KeyValueStore.h"
#include "game/Controllers/CoffeeFactoryLoader.h"

namespace app {

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

void Fail(const std::string& line) { std::fprintf(stderr, "crema: %s\n", line.c_str()); }

// A whole small regular file, never a FIFO or a device that would not end.
bool ReadSmallFile(const std::string& path, std::string& text, std::string& error) {
    // Without O_NONBLOCK, opening a FIFO would wait here for a writer, before fstat could refuse
    // it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) error = "not a regular file";
    else if (static_cast<std::uintmax_t>(st.st_size) > SaveArchive::MaxBytes) {
        error = "larger than " + std::to_string(SaveArchive::MaxBytes) + " bytes";
        ok = false;
    }
    char buffer[65536];
    // The limit is tested again while reading because the file may grow after fstat; text can pass
    // it by at most one buffer before the loop stops. The bytes are appended, so the caller must
    // hand in an empty string.
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::strerror(errno);
            ok = false;
        } else if (got == 0) {
            break;
        } else {
            text.append(buffer, static_cast<std::size_t>(got));
            if (text.size() > SaveArchive::MaxBytes) {
                error = "larger than " + std::to_string(SaveArchive::MaxBytes) + " bytes";
                ok = false;
            }
        }
    }
    ::close(fd);
    return ok;
}

// One archive row that has passed Check: value has the JSON kind and range that type calls for, so
// Import can convert it without testing again.
struct Pref {
    std::string key;
    KeyValueStore::Type type;
    nlohmann::json value;
};

// The archive's pair, checked as the game would load it; throws std::runtime_error saying why not.
void Check(const nlohmann::json& root, std::vector<Pref>& prefs, std::string& factory) {
    if (!root.is_object()) throw std::runtime_error("not a save archive");
    // The version is judged before the other members, so an archive of another version is reported
    // as that and not as a malformed one.
    const auto version = root.find("crema-save");
    if (version == root.end()) throw std::runtime_error("not a save archive (no \"crema-save\")");
    if (!version->is_number_integer() || version->get<int64_t>() != SaveArchive::Version)
        throw std::runtime_error("an archive of version " + version->dump() + ", this game reads version " +
                                 std::to_string(SaveArchive::Version));
    const auto list = root.find("prefs");
    const auto text = root.find("factory");
    if (list == root.end() || !list->is_array()) throw std::runtime_error("\"prefs\" is not a list");
    if (text == root.end() || !text->is_string()) throw std::runtime_error("\"factory\" is not a text");
    factory = text->get<std::string>();
    // An empty factory is allowed and skips the parse; Import then stages a store without the
    // committed text.
    if (std::string reason; !factory.empty() && !CoffeeFactoryLoader::Parses(factory, reason))
        throw std::runtime_error("its factory does not load (" + reason + ")");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& row = (*list)[i];
        const std::string where = "pref " + std::to_string(i + 1);
        if (!row.is_array() || row.size() != 3 || !row[0].is_string() || !row[1].is_number_integer())
            throw std::runtime_error(where + " is not [key, type, value]");
        // Int stands until a branch below replaces it. A type number other than 0, 1 or 2 enters
        // no branch, leaves fits false and is refused.
        Pref p{row[0].get<std::string>(), KeyValueStore::Type::Int, row[2]};
        const int64_t type = row[1].get<int64_t>();
        bool fits = false;
        if (type == 0) {
            fits = p.value.is_number_integer() && p.value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                   p.value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        } else if (type == 1) {
            // Import narrows the number to float, so 1e39 is refused here as beyond the largest
            // float, about 3.4e38. A whole number such as 3 is accepted.
            fits = p.value.is_number() && std::isfinite(p.value.get<double>()) &&
                   std::fabs(p.value.get<double>()) <= std::numeric_limits<float>::max();
            p.type = KeyValueStore::Type::Float;
        } else if (type == 2) {
            fits = p.value.is_string();
            p.type = KeyValueStore::Type::String;
        }
        if (!fits) throw std::runtime_error(where + " (\"" + p.key + "\") does not hold a value of its type");
        prefs.push_back(std::move(p));
    }
}

// Unreadable means the bytes could not be had, Refused that their content is wrong; callers word
// the two differently.
enum class Loaded { Ok, Unreadable, Refused };

// The archive's pair, read and checked; error says why not.
Loaded Load(const std::string& file, std::vector<Pref>& prefs, std::string& factory, std::string& error) {
    std::string text;
    if (!ReadSmallFile(file, text, error)) return Loaded::Unreadable;
    try {
        // Malformed JSON, an empty file included, throws just as a failed check does, so one
        // handler serves both. Check fills its outputs as it goes, so they are usable only after
        // Ok.
        Check(nlohmann::json::parse(text), prefs, factory);
    } catch (const std::exception& e) {
        error = e.what();
        return Loaded::Refused;
    }
    return Loaded::Ok;
}

}  // namespace

int SaveArchive::Export(const std::string& dataFolder, const std::string& file) {
    DataFolderLock lock;
    if (!BackupCommand::Lock(dataFolder, lock)) return 1;
    if (std::string error; !Write(dataFolder, file, error)) {
        Fail("cannot export: " + error);
        return 1;
    }
    std::printf("exported the saves of %s to %s\n", dataFolder.c_str(), file.c_str());
    return 0;
}

bool SaveArchive::Write(const std::string& dataFolder, const std::string& file, std::string& error) {
    const fs::path folder(dataFolder);
    std::vector<KeyValueStore::Entry> entries;
    std::error_code ec;
    // A missing store is no failure: with no factory file either, the archive holds an empty list
    // and an empty factory, which Import accepts.
    if (fs::exists(folder / Backups::StoreName, ec)) {
        std::string reason;
        if (!KeyValueStore::ReadEntries((folder / Backups::StoreName).string(), entries, reason)) {
            error = std::string(Backups::StoreName) + " does not load (" + reason + ")";
            return false;
        }
    }
    nlohmann::json prefs = nlohmann::json::array();
    std::string factory;
    bool committed = false;
    for (const KeyValueStore::Entry& e : entries) {
        nlohmann::json value;
        switch (e.type) {
            case KeyValueStore::Type::Int: value = std::stoll(e.text); break;
            // The text is rounded to float before it is widened, so 0.1 goes out as
            // 0.10000000149011612 and Import's cast gives the same float back.
            case KeyValueStore::Type::Float: value = static_cast<double>(std::strtof(e.text.c_str(), nullptr)); break;
            case KeyValueStore::Type::String: value = e.text; break;
        }
        // The flag is kept apart from the text because a committed text may be empty, and even
        // then it wins over the factory file.
        if (e.key == CoffeeFactoryLoader::CommittedKey && e.type == KeyValueStore::Type::String) {
            factory = e.text;
            committed = true;
        }
        // Three elements make one array row. The enumerator goes out as its number and Check reads
        // 0, 1 and 2 back, so the numbering of Type is part of the file format.
        prefs.push_back({e.key, static_cast<int>(e.type), std::move(value)});
    }
    if (!committed && fs::exists(folder / Backups::FactoryName, ec)) {
        std::string why;
        if (!ReadSmallFile((folder / Backups::FactoryName).string(), factory, why)) {
            error = "cannot read " + (folder / Backups::FactoryName).string() + ": " + why;
            return false;
        }
        // The file's text is parsed before it goes out, as Import would refuse an archive whose
        // factory does not load.
        if (std::string reason; !factory.empty() && !CoffeeFactoryLoader::Parses(factory, reason)) {
            error = std::string(Backups::FactoryName) + " does not load (" + reason + ")";
            return false;
        }
    }
    const nlohmann::json archive = {{"crema-save", Version}, {"prefs", std::move(prefs)}, {"factory", factory}};
    return engine::AtomicFile::TryWrite(file, archive.dump(1) + "\n", error);
}

bool SaveArchive::Check(const std::string& file, std::string& error) {
    std::vector<Pref> prefs;
    std::string factory, why;
    switch (Load(file, prefs, factory, why)) {
        case Loaded::Ok: return true;
        case Loaded::Unreadable: error = "cannot read it: " + why; return false;
        case Loaded::Refused: error = why; return false;
    }
    return false;
}

int SaveArchive::Import(const std::string& dataFolder, const std::string& file, int64_t localTicks) {
    std::string error;
    std::vector<Pref> prefs;
    std::string factory;
    // Loading comes before the lock and the backup, so a bad archive ends with status 2 while the
    // data folder is still as it was.
    switch (Load(file, prefs, factory, error)) {
        case Loaded::Ok: break;
        case Loaded::Unreadable: Fail("usage: --import-save: cannot read " + file + ": " + error); return 2;
        case Loaded::Refused: Fail("usage: --import-save: " + file + " is refused: " + error); return 2;
    }
    DataFolderLock lock;
    if (!BackupCommand::Lock(dataFolder, lock)) return 1;
    Backups backups(dataFolder);
    std::string saved;
    try {
        // If the backup fails the import ends here, before any save has been replaced.
        saved = backups.BackUp(localTicks);
    } catch (const std::exception& e) {
        Fail("cannot back up the saves before the import: " + std::string(e.what()));
        return 1;
    }
    // The archive's pair as a backup of its own, then restored as any backup is.
    Backups::Backup staged;
    staged.name = "the archive";
    staged.folder = backups.folder() / ".import";
    std::error_code ec;
    // Clears what an interrupted import may have left, so its keys cannot mix with this archive's.
    // A folder that is not there is no error.
    fs::remove_all(staged.folder, ec);
    try {
        fs::create_directories(staged.folder);
        {
            // The inner block ends the store's life before Restore works on the staged folder.
            KeyValueStore store((staged.folder / Backups::StoreName).string());
            for (const Pref& p : prefs) {
                if (p.type == KeyValueStore::Type::Int) store.SetInt(p.key, p.value.get<int32_t>());
                else if (p.type == KeyValueStore::Type::Float) store.SetFloat(p.key, static_cast<float>(p.value.get<double>()));
                else store.SetString(p.key, p.value.get<std::string>());
            }
            // The pair agrees with itself whatever the archive's store said of it.
            if (!factory.empty()) store.SetString(CoffeeFactoryLoader::CommittedKey, factory);
            else store.DeleteKey(CoffeeFactoryLoader::CommittedKey);
            // Saved only after the committed text is set or deleted, so the staged store and the
            // factory file below carry the same text.
            store.Save();
        }
        // Written even when factory is empty, so the staged folder has both files.
        engine::AtomicFile::Write((staged.folder / Backups::FactoryName).string(), factory);
        backups.Restore(staged, true, true);
    } catch (const std::exception& e) {
        // The error_code form does not throw on a failed removal, so the reason in e still gets
        // reported.
        fs::remove_all(staged.folder, ec);
        Fail("cannot import " + file + ": " + e.what());
        return 1;
    }
    fs::remove_all(staged.folder, ec);
    std::string line = "imported the saves of " + file;
    if (!saved.empty()) line += "; the saves before it are backup 1 (" + saved + ")";
    std::printf("%s\n", line.c_str());
    return 0;
}

}  // namespace app
