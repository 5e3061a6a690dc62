/*
 * Keeps the coffee factory in step across three places: the shared record in memory, a JSON file
 * and a copy of that text in the key-value store. Loading reads the file, prefers the store's copy
 * when the two differ and that copy parses, and falls back to recovery or a default factory.
 * Saving goes the other way: memory is serialized, put in the store, committed through the host's
 * hook, and then written to the file. The fileBehind flag remembers that the file lags, and
 * CatchUp settles it later. ReadFile has to run before a stage can be looked up or saved.
 */
#include "game/Controllers/CoffeeFactoryLoader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "engine/services/AtomicFile.h"
#include "engine/services/Clock.h"
#include "engine/services/HostServices.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/Log.h"
#include "game/State/FactoryRecord.h"

using Assets::Scripts::Model::CoffeeFactory;
using Assets::Scripts::Model::CoffeeMachine;
using Assets::Scripts::Model::CoffeeMachineState;

namespace {
FactoryRecord& Record() { return FactoryRecord::Current(); }
}  // namespace

// Hands out the record's own pointer by reference, so assigning through it replaces the loaded
// factory for the whole loader.
std::shared_ptr<CoffeeFactory>& CoffeeFactoryLoader::coffeeFactory() { return Record().coffeeFactory; }

namespace {

// The reader's own failure, told apart from the JSON library's errors only by its message.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing key gives the fallback, but a key that is present must hold a whole number: null, "3"
// and 3.0 all throw FormatError instead of being converted.
int32_t ReadInt32(const nlohmann::json& record, const char* key, int32_t fallback) {
    const auto it = record.find(key);
    if (it == record.end()) return fallback;
    if (!it->is_number_integer()) throw FormatError(std::string("\"") + key + "\" is not an integer");
    // The JSON library stores non-negative numbers as unsigned. Read as signed,
    // 18446744073709551615 would turn into -1 and pass the range check, so the upper bound is
    // tested before any narrowing.
    if (it->is_number_unsigned()) {
        const uint64_t value = it->get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            throw FormatError(std::string("\"") + key + "\" is out of range");
        return static_cast<int32_t>(value);
    }
    const int64_t value = it->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw FormatError(std::string("\"") + key + "\" is out of range");
    return static_cast<int32_t>(value);
}

// The key is copied without escaping, so it must hold no quotes or backslashes. The longest value,
// -2147483648, takes 11 characters and fits the buffer; to_chars adds no terminator, hence the
// append up to result.ptr.
void AppendField(std::string& out, std::string_view key, int32_t value) {
    out += '"';
    out += key;
    out += "\":";
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

std::string ErrnoText(const std::string& what, const std::string& file) {
    return what + " " + file + ": " + std::strerror(errno);
}

// Reads the rest of the file; false with errno set on failure.
bool ReadAll(int fd, std::string& text) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal may interrupt the read before any byte arrives; that is no failure, so the
            // read is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}


}  // namespace

void CoffeeFactoryLoader::SetPath(std::string filePath) { Record().path = std::move(filePath); }

void CoffeeFactoryLoader::SetCommit(std::function<bool()> hook) { Record().commit = std::move(hook); }

void CoffeeFactoryLoader::SetRecovery(std::function<std::string(const std::string& file)> hook) {
    Record().recovery = std::move(hook);
}

// Runs the real parser and throws its result away, so a text accepted here is one that ReadFile
// can load. On success reason is left as it was.
bool CoffeeFactoryLoader::Parses(const std::string& text, std::string& reason) {
    try {
        Parse(text);
        return true;
    } catch (const FormatError& error) {
        reason = error.what();
    } catch (const nlohmann::json::exception& error) {
        reason = error.what();
    }
    return false;
}

std::string CoffeeFactoryLoader::Path() {
    // The default is stored once computed, so a later change of the data folder has no effect
    // until SetPath or Reset.
    if (Record().path.empty()) Record().path = (std::filesystem::path(engine::HostServices::DataFolder()) / "CoffeeFactory").string();
    return Record().path;
}

std::shared_ptr<CoffeeFactory> CoffeeFactoryLoader::ReadFile() {
    const std::string& file = Path();
    engine::Log::Info("path " + file);

    // The folder is the host's, but a fresh desktop install may not have made it yet.
    const std::filesystem::path parent = std::filesystem::path(file).parent_path();
    // A bare file name has no parent to create. An error here is ignored because the open below
    // fails and reports it if the folder is really unusable.
    if (!parent.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(parent, ignored);
    }
    RemoveStaleTemporary();

    // Opened for reading and writing and created empty when missing; an existing file is left as
    // it is.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error(ErrnoText("Cannot open factory file", file));
    std::string text;
    if (!ReadAll(fd, text)) {
        // The message is built before the close, which may overwrite errno.
        const std::string message = ErrnoText("Cannot read factory file", file);
        ::close(fd);
        throw std::runtime_error(message);
    }
    ::close(fd);

    const std::string committed = CommittedText();
    // With no committed text the file stands as it is. An empty or newly created file also counts
    // as different, so a lost file comes back from the store instead of starting a default
    // factory.
    if (!committed.empty() && committed != text) {
        std::string problem;
        if (Parses(committed, problem)) {
            // Killed after the store's commit and before the file's rename: the store holds what
            // was paid for. A file that does not parse is kept aside first, as always.
            if (std::string ignored; !text.empty() && !Parses(text, ignored)) SetAside(ignored);
            // From here the load goes on with the committed text even if the write below fails;
            // the flag then lets CatchUp write the file later.
            text = committed;
            try {
                WriteAtomically(text);
                Record().fileBehind = false;
            } catch (const std::runtime_error& error) {
                Record().fileBehind = true;
                engine::Log::Error(error.what());
            }
            engine::Log::Warning("CoffeeFactory restored from the store's last commit");
        } else {
            engine::Log::Error("The store's copy of the factory file does not parse (" + problem + "); keeping " + file);
        }
    }

    // The whole text is kilobytes at every start: its size unless asked for.
    if (engine::Log::Verbose())
        engine::Log::Info("jsonString " + engine::Log::Outside(text, text.size() * 4 + 16));
    else
        engine::Log::Info("jsonString (" + std::to_string(text.size()) + " bytes)");

    std::shared_ptr<CoffeeFactory> factory;
    if (text.empty()) {
        engine::Log::Info("Created");
        factory = CreateDefaultFactory();
    } else {
        engine::Log::Info("Loaded");
        try {
            factory = Parse(text);
        } catch (const FormatError& error) {
            // Both kinds of parse failure lead to recovery, so bad content does not stop the game
            // from starting; only failures to open or read the file do.
            factory = Recover(error.what());
        } catch (const nlohmann::json::exception& error) {
            factory = Recover(error.what());
        }
    }
    engine::Log::Info("factory of " + std::to_string(factory->coffeeMachines.size()) + " stages");
    Record().coffeeFactory = factory;
    return factory;
}

void CoffeeFactoryLoader::SaveProgress(const std::shared_ptr<CoffeeMachine>& coffeeMachine) {
    if (!coffeeMachine) throw std::invalid_argument("SaveProgress needs a machine record");
    // The lookup throws before anything changes if the factory has no record of this stage.
    // Afterwards the list shares the caller's object, so later edits to it show in memory at once
    // but reach the file only with the next write.
    const std::size_t index = FirstIndexOf(coffeeMachine->resourceType);
    Record().coffeeFactory->coffeeMachines[index] = coffeeMachine;
    WriteFile();
}

CoffeeMachineState CoffeeFactoryLoader::GetStageState(ResourceTypes resourceType) {
    const std::size_t index = FirstIndexOf(resourceType);
    return Record().coffeeFactory->coffeeMachines[index]->state;
}

int32_t CoffeeFactoryLoader::GetOpenedStagesCount() {
    if (!Record().coffeeFactory) throw std::runtime_error("CoffeeFactoryLoader.ReadFile has not run");
    int32_t count = 0;
    for (const auto& machine : Record().coffeeFactory->coffeeMachines)
        if (machine->state == CoffeeMachineState::Opened) ++count;
    return count;
}

void CoffeeFactoryLoader::ClearFile() {}

// Assigning a fresh record drops all the state in one step, including the commit hook and the
// fileBehind flag.
void CoffeeFactoryLoader::Reset() { Record() = FactoryRecord(); }

std::string CoffeeFactoryLoader::CommittedText() {
    const engine::KeyValueStore& store = engine::KeyValueStore::Current();
    return store.HasKey(CommittedKey) ? store.GetString(CommittedKey) : std::string();
}

void CoffeeFactoryLoader::CatchUp() {
    if (!Record().fileBehind || !Record().coffeeFactory) return;
    try {
        // Serializes the factory as it is now, not the text of the save that failed, so one call
        // covers several missed saves. The flag is cleared only after the write returns, so a
        // failure is tried again at the next call.
        WriteAtomically(Serialize(*Record().coffeeFactory));
        Record().fileBehind = false;
    } catch (const std::runtime_error& error) {
        engine::Log::Error(error.what());
    }
}

void CoffeeFactoryLoader::RemoveStaleTemporary() {
    // Left by a crash between writing the temporary file and renaming it; the factory file itself
    // is whole either way, and the next save would truncate the leftover anyway.
    const std::string temp = engine::AtomicFile::FixedTemporary(Path());
    std::error_code error;
    // symlink_status looks at the link itself, so a leftover link with no target is still found,
    // and remove then deletes the link and not what it points to.
    if (!std::filesystem::exists(std::filesystem::symlink_status(temp, error))) return;
    if (std::filesystem::remove(temp, error))
        engine::Log::Warning("Removed the temporary factory file " + temp + " left by an unfinished save");
    else
        engine::Log::Error("Cannot remove the temporary factory file " + temp + ": " + error.message());
}

void CoffeeFactoryLoader::WriteFile() {
    const std::string text = Serialize(*Record().coffeeFactory);
    // The store's commit carries the record it pays for; the file follows it.
    engine::KeyValueStore::Current().SetString(CommittedKey, text);
    // Without a hook the save goes straight to the file. A refused commit returns without
    // throwing, so SaveProgress ends normally while memory is ahead of the file.
    if (Record().commit && !Record().commit()) {
        Record().fileBehind = true;
        return;
    }
    try {
        WriteAtomically(text);
    } catch (...) {
        // The commit has already gone through here, so the lag is noted before the error goes on
        // to the caller, whatever its type.
        Record().fileBehind = true;
        throw;
    }
    Record().fileBehind = false;
}

void CoffeeFactoryLoader::WriteAtomically(const std::string& text) {
    // A crash mid-write must never leave the player's factory cut short.
    engine::AtomicFile::Write(Path(), text);
}

// Field order and spacing are fixed because ReadFile compares texts byte by byte: a file with the
// same values but other spacing counts as different. A new field has to be added both here and in
// Parse.
std::string CoffeeFactoryLoader::Serialize(const CoffeeFactory& factory) {
    std::string out;
    // Only a size hint: the outer text takes 21 characters and a record 94 with its comma but
    // without digits, which leaves 18 for six numbers. Thirty stages reserve 24 + 30 * 112 = 3384
    // bytes.
    out.reserve(24 + factory.coffeeMachines.size() * 112);
    out += "{\"coffeeMachines\":[";
    bool first = true;
    for (const auto& machine : factory.coffeeMachines) {
        if (!first) out += ',';
        first = false;
        out += '{';
        AppendField(out, "state", static_cast<int32_t>(machine->state));
        out += ',';
        AppendField(out, "resourceType", static_cast<int32_t>(machine->resourceType));
        out += ',';
        AppendField(out, "revenueLevel", machine->revenueLevel);
        out += ',';
        AppendField(out, "conveyorLevel", machine->conveyorLevel);
        out += ',';
        AppendField(out, "productionLevel", machine->productionLevel);
        out += ',';
        AppendField(out, "reloadLevel", machine->reloadLevel);
        out += '}';
    }
    out += "]}";
    return out;
}

std::shared_ptr<CoffeeFactory> CoffeeFactoryLoader::Parse(const std::string& text) {
    const nlohmann::json root = nlohmann::json::parse(text);
    if (!root.is_object()) throw FormatError("the text is not a JSON object");
    auto factory = std::make_shared<CoffeeFactory>();
    const auto list = root.find("coffeeMachines");
    // An object without the list is valid and gives a factory with no machines, unlike empty text,
    // which the JSON parser rejects.
    if (list == root.end()) return factory;
    if (!list->is_array()) throw FormatError("\"coffeeMachines\" is not an array");
    // Fallbacks come from a freshly built machine, so a record lacking a field gets the same value
    // as a new one. Unknown keys are ignored.
    const CoffeeMachine defaults;
    for (const auto& record : *list) {
        if (!record.is_object()) throw FormatError("a machine record is not an object");
        auto machine = std::make_shared<CoffeeMachine>();
        machine->state = static_cast<CoffeeMachineState>(ReadInt32(record, "state", static_cast<int32_t>(defaults.state)));
        machine->resourceType =
            static_cast<ResourceTypes>(ReadInt32(record, "resourceType", static_cast<int32_t>(defaults.resourceType)));
        machine->revenueLevel = ReadInt32(record, "revenueLevel", defaults.revenueLevel);
        machine->conveyorLevel = ReadInt32(record, "conveyorLevel", defaults.conveyorLevel);
        machine->productionLevel = ReadInt32(record, "productionLevel", defaults.productionLevel);
        machine->reloadLevel = ReadInt32(record, "reloadLevel", defaults.reloadLevel);
        factory->coffeeMachines.push_back(std::move(machine));
    }
    return factory;
}

// Opens stage 0 and locks the rest, with levels as the model sets them. Nothing is written here;
// the defaults reach the file with the first save.
std::shared_ptr<CoffeeFactory> CoffeeFactoryLoader::CreateDefaultFactory() {
    auto factory = std::make_shared<CoffeeFactory>();
    factory->coffeeMachines.reserve(ResourceTypesCount);
    for (int32_t stage = 0; stage < ResourceTypesCount; ++stage) {
        auto machine = std::make_shared<CoffeeMachine>();
        machine->resourceType = static_cast<ResourceTypes>(stage);
        machine->state = stage == 0 ? CoffeeMachineState::Opened : CoffeeMachineState::Locked;
        factory->coffeeMachines.push_back(std::move(machine));
    }
    return factory;
}

std::size_t CoffeeFactoryLoader::FirstIndexOf(ResourceTypes resourceType) {
    if (!Record().coffeeFactory) throw std::runtime_error("CoffeeFactoryLoader.ReadFile has not run");
    const auto& list = Record().coffeeFactory->coffeeMachines;
    // Searches by stage instead of using it as an index, since Parse keeps the records in whatever
    // order the file has them.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->resourceType == resourceType) return i;
    throw std::runtime_error("The factory has no record of " + ToString(resourceType));
}

std::string CoffeeFactoryLoader::SetAside(const std::string& reason) {
    const std::string& file = Path();
    const std::string stem = file + ".unreadable-" + std::to_string(engine::Clock::Current().NowUnixSeconds());
    std::string aside = stem;
    std::error_code error;
    // A rename would silently replace an existing file, so a free name is sought first: at clock
    // time 1000 the names tried end in .unreadable-1000, then .unreadable-1000-1, then
    // .unreadable-1000-2.
    for (int n = 1; std::filesystem::exists(aside, error); ++n) aside = stem + "-" + std::to_string(n);
    std::filesystem::rename(file, aside, error);
    if (error) {
        engine::Log::Error("Factory file " + file + " does not parse (" + reason + ") and could not be kept aside (" +
                           error.message() + "); starting from the default factory");
        return "";
    }
    return aside;
}

std::shared_ptr<CoffeeFactory> CoffeeFactoryLoader::Recover(const std::string& reason) {
    const std::string aside = SetAside(reason);
    // An empty name means the unreadable file is still in place, so the hook is not called: it
    // could put its copy over that file.
    if (aside.empty()) return CreateDefaultFactory();
    const std::string& file = Path();
    const std::string kept = "Factory file " + file + " does not parse (" + reason + "); kept as " + aside;
    // Only a file moved out of the way can be replaced: the unreadable one is never overwritten.
    const std::string from = Record().recovery ? Record().recovery(file) : std::string();
    if (!from.empty()) {
        std::string text;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        const bool read = fd >= 0 && ReadAll(fd, text);
        if (fd >= 0) ::close(fd);
        std::string problem = read ? "" : std::strerror(errno);
        if (read) {
            try {
                auto factory = Parse(text);
                engine::Log::Error(kept + "; starting from " + from);
                // The hook has already put this text in the file's place, so nothing needs
                // writing.
                return factory;
            } catch (const std::exception& error) {
                problem = error.what();
            }
        }
        // The hook checked its copy; one that fails now is no better than none.
        engine::Log::Error("The copy of " + from + " does not load (" + problem + ")");
        // A copy that does not load is removed so that the next start does not meet it again and
        // set it aside in turn.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    engine::Log::Error(kept + "; starting from the default factory");
    return CreateDefaultFactory();
}
