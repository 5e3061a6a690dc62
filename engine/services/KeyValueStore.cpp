#include "engine/services/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/services/ServiceSlot.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)";

// Why an existing file cannot be used; empty when it can.
struct OpenFailure {
    std::string reason;
    bool damaged = false;   // set the file aside and start afresh
};

std::string ValueText(const KeyValueStore::Value& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&v)) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, *f);
        return std::string(buf, res.ptr);
    }
    return std::get<std::string>(v);
}

// SQLite's integrity reports run over several lines; the log wants one short line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    constexpr size_t Limit = 160;
    if (text.size() > Limit) text = text.substr(0, Limit) + "...";
    return text;
}

KeyValueStore::Type TypeOf(const KeyValueStore::Value& v) {
    return static_cast<KeyValueStore::Type>(v.index());
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            std::string msg = sqlite3_errmsg(db);
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw std::runtime_error(msg);
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

struct KeyValueStore::Impl {
    // Sorted so dumps and Entries() come out in key order.
    std::map<std::string, Value, std::less<>> values;
    // Changes since the last Save; nullopt marks a deletion.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool clearAll = false;   // DeleteAll since the last Save

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;

    ~Impl() { Close(); }

    void Close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        upsert = remove = nullptr;
        // _v2: a statement still alive in the caller's scope finishes the close when finalized.
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    void Exec(const char* sql) {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errmsg(db);
            sqlite3_free(err);
            throw std::runtime_error(msg);
        }
    }

    // Opens the file and loads every row. On failure the handle is closed and the reason returned.
    std::optional<OpenFailure> TryOpen(const std::string& path);
    void Prepare();
};

std::optional<OpenFailure> KeyValueStore::Impl::TryOpen(const std::string& path) {
    values.clear();
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, std::string reason) -> std::optional<OpenFailure> {
        Close();
        values.clear();
        // A lock held by another process is no damage: the file stays where it is.
        const int primary = code & 0xff;
        return OpenFailure{OneLine(std::move(reason)), primary != SQLITE_BUSY && primary != SQLITE_LOCKED};
    };
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return fail(rc, msg);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    try {
        // Reading the header here makes "not a database" show before anything is written.
        {
            Statement check(db, "PRAGMA quick_check");
            rc = sqlite3_step(check.get());
            if (rc != SQLITE_ROW) return fail(rc, sqlite3_errmsg(db));
            const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            if (!first || std::string_view(first) != "ok")
                return fail(SQLITE_CORRUPT, std::string("integrity check: ") + (first ? first : "?"));
        }
        bool hasPrefs = false;
        int otherTables = 0;
        {
            Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
            while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
                const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
                if (name && std::string_view(name) == "prefs")
                    hasPrefs = true;
                else
                    ++otherTables;
            }
            if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db));
        }
        if (!hasPrefs && otherTables > 0) return fail(SQLITE_CORRUPT, "not a key-value store (no prefs table)");
        if (!hasPrefs) Exec(CreateTableSql);

        Statement rows(db, "SELECT key, type, value FROM prefs");
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = rows.get();
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const int type = sqlite3_column_int(s, 1);
            const int storage = sqlite3_column_type(s, 2);
            if (!key) return fail(SQLITE_CORRUPT, "a row without a key");
            std::string k(key, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            if (type == static_cast<int>(Type::Int) && storage == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (v < INT32_MIN || v > INT32_MAX) return fail(SQLITE_CORRUPT, "int value out of range for \"" + k + "\"");
                values[std::move(k)] = static_cast<int32_t>(v);
            } else if (type == static_cast<int>(Type::Float) &&
                       (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
                values[std::move(k)] = static_cast<float>(sqlite3_column_double(s, 2));
            } else if (type == static_cast<int>(Type::String) && storage == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                values[std::move(k)] = std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 2)));
            } else {
                return fail(SQLITE_CORRUPT, "unexpected type " + std::to_string(type) + " for \"" + k + "\"");
            }
        }
        if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db));
        // Durable commits: a saved value survives a power cut.
        Exec("PRAGMA synchronous = FULL");
        Prepare();
    } catch (const std::runtime_error& e) {
        // Wrong columns and the like surface as prepare errors.
        const int code = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
        return fail(code == SQLITE_OK ? SQLITE_ERROR : code, e.what());
    }
    return std::nullopt;
}

void KeyValueStore::Impl::Prepare() {
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                           &upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

namespace {

// "prefs.sqlite.damaged-<unix seconds>", with "-2", "-3"... if that name is taken.
std::string AsideName(const std::string& path) {
    const std::string base = path + ".damaged-" + std::to_string(Clock::Current().NowUnixSeconds());
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-journal", ec) || fs::exists(name + "-wal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

void EnsureWritableFolder(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec))
        throw std::runtime_error("KeyValueStore: cannot create the data folder \"" + folder.string() +
                                 "\"" + (ec ? ": " + ec.message() : ""));
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        throw std::runtime_error("KeyValueStore: the data folder \"" + folder.string() + "\" is not writable");
}

}  // namespace

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}

KeyValueStore::KeyValueStore(std::string path) : impl_(std::make_unique<Impl>()), path_(std::move(path)) {
    EnsureWritableFolder(path_);
    std::optional<OpenFailure> failure = impl_->TryOpen(path_);
    if (!failure) return;
    if (!failure->damaged)
        throw std::runtime_error("KeyValueStore: cannot open \"" + path_ + "\": " + failure->reason);

    const std::string aside = AsideName(path_);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec)
        throw std::runtime_error("KeyValueStore: cannot move the damaged database \"" + path_ + "\" to \"" +
                                 aside + "\": " + ec.message());
    // A leftover journal belongs to the damaged file; SQLite would replay it into the fresh one.
    for (const char* suffix : {"-journal", "-wal"}) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);
    }
    fs::remove(path_ + "-shm", ec);
    Log::Error("KeyValueStore: damaged database \"" + path_ + "\" (" + failure->reason + ") moved to \"" + aside +
               "\"; starting a fresh store");

    if (std::optional<OpenFailure> again = impl_->TryOpen(path_))
        throw std::runtime_error("KeyValueStore: cannot create \"" + path_ + "\": " + again->reason);
}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::HasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return defaultValue;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

namespace {

template <typename Map, typename V>
void Assign(Map& map, std::string_view key, V&& value) {
    auto it = map.find(key);
    if (it == map.end())
        map.emplace(std::string(key), std::forward<V>(value));
    else
        it->second = std::forward<V>(value);
}

}  // namespace

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    Assign(impl_->values, key, Value(value));
    Assign(impl_->pending, key, std::optional<Value>(value));
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Assign(impl_->values, key, Value(value));
    Assign(impl_->pending, key, std::optional<Value>(value));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Assign(impl_->values, key, Value(std::string(value)));
    Assign(impl_->pending, key, std::optional<Value>(std::string(value)));
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->values.erase(it);
    Assign(impl_->pending, key, std::optional<Value>());
}

void KeyValueStore::DeleteAll() {
    impl_->values.clear();
    impl_->pending.clear();
    impl_->clearAll = true;
}

void KeyValueStore::Save() {
    Impl& s = *impl_;
    if (!s.db) {
        s.pending.clear();
        s.clearAll = false;
        return;
    }
    if (s.pending.empty() && !s.clearAll) return;

    auto check = [&](int rc, const char* what) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE)
            throw std::runtime_error(std::string("KeyValueStore: ") + what + " failed for \"" + path_ +
                                     "\": " + sqlite3_errmsg(s.db));
    };
    check(sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "begin");
    try {
        if (s.clearAll) check(sqlite3_exec(s.db, "DELETE FROM prefs", nullptr, nullptr, nullptr), "delete all");
        for (const auto& [key, value] : s.pending) {
            sqlite3_stmt* st = value ? s.upsert : s.remove;
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            check(sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC), "bind");
            if (value) {
                check(sqlite3_bind_int(st, 2, static_cast<int>(TypeOf(*value))), "bind");
                if (const auto* i = std::get_if<int32_t>(&*value))
                    check(sqlite3_bind_int(st, 3, *i), "bind");
                else if (const auto* f = std::get_if<float>(&*value))
                    check(sqlite3_bind_double(st, 3, *f), "bind");
                else {
                    const std::string& text = std::get<std::string>(*value);
                    check(sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC),
                          "bind");
                }
            }
            check(sqlite3_step(st), "write");
            sqlite3_reset(st);
        }
        check(sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr), "commit");
    } catch (...) {
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        // The changes stay pending so a later Save can retry them.
        throw;
    }
    s.pending.clear();
    s.clearAll = false;
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
    std::vector<Entry> out;
    out.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) out.push_back({key, TypeOf(value), ValueText(value)});
    return out;
}

KeyValueStore& KeyValueStore::Current() { return ServiceSlot<KeyValueStore>::GetOrInstall<KeyValueStore>(); }

std::shared_ptr<KeyValueStore> KeyValueStore::Install(std::shared_ptr<KeyValueStore> store) {
    // An empty slot gets a fresh in-memory store at the next read.
    return ServiceSlot<KeyValueStore>::Install(std::move(store));
}

}  // namespace engine
