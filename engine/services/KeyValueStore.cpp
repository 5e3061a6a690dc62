#include "engine/services/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/services/Log.h"
#include "engine/services/ServiceSlot.h"
#include "engine/services/StoreFile.h"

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

const char* StorageName(int storage) {
    switch (storage) {
        case SQLITE_INTEGER: return "integer";
        case SQLITE_FLOAT: return "real";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "blob";
        default: return "null";
    }
}

const char* TypeName(KeyValueStore::Type t) {
    switch (t) {
        case KeyValueStore::Type::Int: return "int";
        case KeyValueStore::Type::Float: return "float";
        case KeyValueStore::Type::String: return "string";
    }
    return "?";
}

KeyValueStore::Type TypeOf(const KeyValueStore::Value& v) {
    return static_cast<KeyValueStore::Type>(v.index());
}

// An SQLite failure with the code it had when it happened: a rollback after it resets the
// connection's own code, and the code decides whether the file is damaged.
struct SqliteError : std::runtime_error {
    SqliteError(sqlite3* db, std::string message)
        : std::runtime_error(std::move(message)), code(db ? sqlite3_extended_errcode(db) : SQLITE_ERROR) {
        if (code == SQLITE_OK) code = SQLITE_ERROR;
    }
    int code;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            SqliteError error(db, sqlite3_errmsg(db));
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw error;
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
    // What the store knows of one key. A key is kept while it has a value, is unreadable or has a
    // change waiting for Save (a deletion is a pending slot without a value).
    struct Slot {
        std::optional<Value> value;
        bool pending = false;      // changed since the last Save
        bool unreadable = false;   // its stored row could not be read: read as the default until set again
        mutable bool warned = false;   // already logged as read with another type, so a value read every frame logs once
    };
    struct KeyHash {
        using is_transparent = void;
        // Not noexcept on purpose: the standard library then keeps each key's hash in its node, and
        // a lookup compares those instead of hashing every other key of the bucket again.
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // Hashed, since the game sets and reads keys every frame; Entries() and Save sort what they
    // need so dumps and writes still come in key order.
    using Slots = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;
    Slots slots;
    // The slots with pending changes, each once. Nodes of an unordered_map stay put on rehash.
    std::vector<Slots::value_type*> pending;
    bool clearAll = false;   // DeleteAll since the last Save
    bool quiet = false;   // a check of another file: its bad keys are not this run's to log

    const Slot* Get(std::string_view key) const {
        auto it = slots.find(key);
        return it == slots.end() ? nullptr : &it->second;
    }
    // The key's slot, made when missing, marked pending; a key set or deleted is no longer
    // unreadable, nor logged as read with another type.
    Slot& Change(std::string_view key) {
        auto it = slots.find(key);
        if (it == slots.end()) it = slots.try_emplace(std::string(key)).first;
        Slot& slot = it->second;
        if (!slot.pending) {
            pending.push_back(&*it);   // first, so a failed push leaves the slot as it was
            slot.pending = true;
        }
        slot.unreadable = false;
        slot.warned = false;
        return slot;
    }
    // Every key with a value, sorted by key.
    std::vector<Entry> List() const;
    // After a Save: nothing pending, and deleted keys gone.
    void Settle() {
        for (Slots::value_type* entry : pending) {
            entry->second.pending = false;
            if (!entry->second.value && !entry->second.unreadable) slots.erase(slots.find(entry->first));
        }
        pending.clear();
        clearAll = false;
    }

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
            SqliteError error(db, err ? err : sqlite3_errmsg(db));
            sqlite3_free(err);
            throw error;
        }
    }

    // Opens the file and loads every row. On failure the handle is closed and the reason returned.
    // A read-only check (of a backup) writes nothing: no table is made, no test write tried.
    std::optional<OpenFailure> TryOpen(const std::string& path, bool readOnly = false);
    void Prepare();
    // The value of the key when it holds a T; otherwise nullopt, logging once a value of another type.
    template <typename T>
    const T* Find(std::string_view key, KeyValueStore::Type asked, const std::string& path) const;
};

std::optional<OpenFailure> KeyValueStore::Impl::TryOpen(const std::string& path, bool readOnly) {
    slots.clear();
    pending.clear();
    int rc = sqlite3_open_v2(path.c_str(), &db, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    auto fail = [&](int code, std::string reason) -> std::optional<OpenFailure> {
        Close();
        slots.clear();
        pending.clear();
        return OpenFailure{StoreFile::OneLine(std::move(reason)), StoreFile::IsDamage(code)};
    };
    if (rc != SQLITE_OK) {
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return fail(rc, msg);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // SQLite falls back to reading a file it may not write (a read-only mount, say): that is the
    // machine's doing, and every save of the run would fail.
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_CANTOPEN, "the file cannot be written");
    try {
        // The full check, not quick_check: an index that does not match its table passes the quick
        // one and then fails every write of the run.
        {
            Statement check(db, "PRAGMA integrity_check");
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
        if (!hasPrefs && readOnly) return std::nullopt;   // an empty store
        if (!hasPrefs) Exec(CreateTableSql);

        std::optional<Statement> rows;
        try {
            rows.emplace(db, "SELECT key, type, value FROM prefs");
        } catch (const SqliteError& e) {
            // A prefs table of other columns: some other program's database.
            if ((e.code & 0xff) != SQLITE_ERROR) throw;
            return fail(SQLITE_CORRUPT, std::string("not a key-value store (") + e.what() + ")");
        }
        while ((rc = sqlite3_step(rows->get())) == SQLITE_ROW) {
            sqlite3_stmt* s = rows->get();
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const int type = sqlite3_column_int(s, 1);
            const int storage = sqlite3_column_type(s, 2);
            if (!key) return fail(SQLITE_CORRUPT, "a row without a key");
            std::string k(key, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            std::string bad;
            if (type == static_cast<int>(Type::Int) && storage == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (v < INT32_MIN || v > INT32_MAX)
                    bad = "int value " + std::to_string(v) + " out of range";
                else
                    slots[k].value = static_cast<int32_t>(v);
            } else if (type == static_cast<int>(Type::Float) &&
                       (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
                slots[k].value = static_cast<float>(sqlite3_column_double(s, 2));
            } else if (type == static_cast<int>(Type::String) && storage == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                slots[k].value = std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 2)));
            } else {
                bad = "type " + std::to_string(type) + " with a value stored as " + StorageName(storage);
            }
            if (!bad.empty()) {
                // One bad value is no damaged database: the key reads as its default.
                if (!quiet)
                    Log::Error("KeyValueStore: \"" + StoreFile::OneLine(k) + "\" in \"" + path + "\" cannot be read (" + bad +
                           "); it reads as its default");
                slots[std::move(k)].unreadable = true;
            }
        }
        if (rc != SQLITE_DONE) return fail(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
        rows.reset();
        if (readOnly) return std::nullopt;
        // Durable commits: a saved value survives a power cut.
        Exec("PRAGMA synchronous = FULL");
        Prepare();
        // A header that SQLite reads but refuses to write (a newer write version, say) shows only
        // when writing: try once now, rather than fail every save of the run.
        Exec("BEGIN IMMEDIATE");
        try {
            Exec("INSERT OR REPLACE INTO prefs (key, type, value) VALUES ('', 2, '')");
        } catch (...) {
            // The error keeps its code: the rollback resets the connection's.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        Exec("ROLLBACK");
    } catch (const SqliteError& e) {
        return fail(e.code, e.what());
    }
    return std::nullopt;
}

void KeyValueStore::Impl::Prepare() {
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                           &upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) != SQLITE_OK)
        throw SqliteError(db, sqlite3_errmsg(db));
}

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}

KeyValueStore::KeyValueStore(std::string path) : KeyValueStore(std::move(path), nullptr) {}

KeyValueStore::KeyValueStore(std::string path, Recovery recovery)
    : impl_(std::make_unique<Impl>()), path_(std::move(path)) {
    StoreFile::EnsureWritableFolder(path_);
    // SQLite quietly opens a file it may not write read-only; that is the user's setting, not
    // damage, and setting the file aside would lose the progress in it.
    std::error_code ec;
    if (fs::exists(path_, ec) && access(path_.c_str(), R_OK | W_OK) != 0)
        throw std::runtime_error("KeyValueStore: cannot open \"" + path_ + "\": " + std::strerror(errno));
    std::optional<OpenFailure> failure = impl_->TryOpen(path_);
    if (!failure) return;
    if (!failure->damaged)
        throw std::runtime_error("KeyValueStore: cannot open \"" + path_ + "\": " + failure->reason);

    const std::string aside = StoreFile::SetAside(path_);
    const std::string moved =
        "KeyValueStore: damaged database \"" + path_ + "\" (" + failure->reason + ") moved to \"" + aside + "\"";

    const std::string from = recovery ? recovery(path_) : std::string();
    if (!from.empty()) {
        std::optional<OpenFailure> restored = impl_->TryOpen(path_);
        if (!restored) {
            Log::Error(moved + "; starting from " + from);
            return;
        }
        // The recovery checked the copy; one that fails now is no better than none.
        Log::Error("KeyValueStore: the copy of " + from + " does not open (" + restored->reason + ")");
        fs::remove(path_, ec);
        fs::remove(path_ + "-journal", ec);
    }
    Log::Error(moved + "; starting a fresh store");

    if (std::optional<OpenFailure> again = impl_->TryOpen(path_))
        throw std::runtime_error("KeyValueStore: cannot create \"" + path_ + "\": " + again->reason);
}

void KeyValueStore::BackUp(const std::string& from, const std::string& to) { StoreFile::Copy(from, to); }

bool KeyValueStore::Loads(const std::string& path, std::string& reason) {
    std::vector<Entry> ignored;
    return ReadEntries(path, ignored, reason);
}

bool KeyValueStore::ReadEntries(const std::string& path, std::vector<Entry>& entries, std::string& reason) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        reason = "missing";
        return false;
    }
    if (access(path.c_str(), R_OK) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    Impl check;
    check.quiet = true;
    // Read only: a backup is checked as it lies, never written.
    if (std::optional<OpenFailure> failure = check.TryOpen(path, true)) {
        reason = failure->reason;
        return false;
    }
    entries = check.List();
    return true;
}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::HasKey(std::string_view key) const {
    const Impl::Slot* slot = impl_->Get(key);
    return slot && (slot->value || slot->unreadable);
}

template <typename T>
const T* KeyValueStore::Impl::Find(std::string_view key, KeyValueStore::Type asked, const std::string& path) const {
    const Slot* slot = Get(key);
    if (!slot || !slot->value) return nullptr;
    if (const auto* v = std::get_if<T>(&*slot->value)) return v;
    if (!slot->warned) {
        slot->warned = true;
        Log::Error("KeyValueStore: \"" + StoreFile::OneLine(std::string(key)) + "\" in \"" + path + "\" holds a " +
                   TypeName(TypeOf(*slot->value)) + ", read as a " + TypeName(asked) + "; it reads as its default");
    }
    return nullptr;
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto* v = impl_->Find<int32_t>(key, Type::Int, path_);
    return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    // An int widens to a float without surprise (money written by an older tool, say).
    const Impl::Slot* slot = impl_->Get(key);
    if (slot && slot->value)
        if (const auto* i = std::get_if<int32_t>(&*slot->value)) return static_cast<float>(*i);
    const auto* v = impl_->Find<float>(key, Type::Float, path_);
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* v = impl_->Find<std::string>(key, Type::String, path_);
    return v ? *v : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) { impl_->Change(key).value = value; }

void KeyValueStore::SetFloat(std::string_view key, float value) { impl_->Change(key).value = value; }

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    std::optional<Value>& slot = impl_->Change(key).value;
    // Text set every frame reuses the room of the text before it.
    if (slot)
        if (auto* text = std::get_if<std::string>(&*slot)) {
            text->assign(value);
            return;
        }
    slot.emplace(std::in_place_type<std::string>, value);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    if (!HasKey(key)) return;
    impl_->Change(key).value.reset();
}

void KeyValueStore::DeleteAll() {
    impl_->slots.clear();
    impl_->pending.clear();
    impl_->clearAll = true;
}

void KeyValueStore::Save() {
    Impl& s = *impl_;
    if (!s.db) {
        s.Settle();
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
        // In key order, as the file has always been written.
        std::sort(s.pending.begin(), s.pending.end(),
                  [](const Impl::Slots::value_type* a, const Impl::Slots::value_type* b) { return a->first < b->first; });
        for (const Impl::Slots::value_type* entry : s.pending) {
            const std::string& key = entry->first;
            const std::optional<Value>& value = entry->second.value;
            sqlite3_stmt* st = value ? s.upsert : s.remove;
            // Every parameter is bound again below, so the bindings need no clearing; the reset
            // here also covers a step that failed in an earlier Save.
            sqlite3_reset(st);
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
        }
        check(sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr), "commit");
    } catch (...) {
        sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        // The changes stay pending so a later Save can retry them.
        throw;
    }
    s.Settle();
}

bool KeyValueStore::HasPendingChanges() const { return !impl_->pending.empty() || impl_->clearAll; }

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const { return impl_->List(); }

std::vector<KeyValueStore::Entry> KeyValueStore::Impl::List() const {
    std::vector<Entry> out;
    out.reserve(slots.size());
    for (const auto& [key, slot] : slots)
        if (slot.value) out.push_back({key, TypeOf(*slot.value), ValueText(*slot.value)});
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

KeyValueStore& KeyValueStore::Current() { return ServiceSlot<KeyValueStore>::GetOrInstall<KeyValueStore>(); }

std::shared_ptr<KeyValueStore> KeyValueStore::Install(std::shared_ptr<KeyValueStore> store) {
    // An empty slot gets a fresh in-memory store at the next read.
    return ServiceSlot<KeyValueStore>::Install(std::move(store));
}

}  // namespace engine
