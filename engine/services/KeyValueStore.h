#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

// The phone's persistent key-value store on SQLite. Set* changes memory only; Save writes every
// pending change in one durable transaction. A value that cannot be read as the type asked for (a
// stored row out of range or of an unknown type, a text read as a number) is one bad key: it reads
// as the default with one log line, and every other key is kept. An int read as a float is widened.
class KeyValueStore {
public:
    enum class Type { Int = 0, Float = 1, String = 2 };
    using Value = std::variant<int32_t, float, std::string>;
    struct Entry {
        std::string key;
        Type type;
        std::string text;   // the value as text, for dumps
    };

    // An in-memory store (no file): Save does nothing.
    KeyValueStore();
    // Opens (or creates) the SQLite file and checks it fully (integrity check and a test write that
    // is rolled back). A file SQLite cannot read or write as a database is renamed aside in the same
    // folder (bytes kept), one error line is logged and a fresh store is started.
    // Throws std::runtime_error naming the file and the reason when the folder cannot be written, or
    // when the file exists but cannot be opened for another reason (permissions, a full disk, a lock).
    explicit KeyValueStore(std::string path);
    // The host's way back from damage: called once the damaged file has been set aside, it may put a
    // good database at the path (a backup) and returns a name for the log line, or "" to start a
    // fresh store.
    using Recovery = std::function<std::string(const std::string& path)>;
    KeyValueStore(std::string path, Recovery recovery);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes all pending changes in one transaction. Throws std::runtime_error on failure.
    void Save();
    // Whether a Save would write anything.
    bool HasPendingChanges() const;

    // Every key, sorted by key.
    std::vector<Entry> Entries() const;
    const std::string& Path() const { return path_; }

    // Copies the database at from into a new file at to through SQLite's online backup, so a
    // journal left by a crash is rolled back rather than copied. Throws std::runtime_error naming the
    // reason (a file that is not a database among them); to is then removed.
    static void BackUp(const std::string& from, const std::string& to);
    // Whether the file opens as the constructor would open it, without setting anything aside and
    // without logging; reason says why not.
    static bool Loads(const std::string& path, std::string& reason);
    // Every key of the file, sorted by key, read as Loads reads it: read only, nothing set aside or
    // logged. False with reason when it does not load.
    static bool ReadEntries(const std::string& path, std::vector<Entry>& entries, std::string& reason);

    // Engine services: the installed store (an in-memory one unless replaced).
    static KeyValueStore& Current();
    static std::shared_ptr<KeyValueStore> Install(std::shared_ptr<KeyValueStore> store);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace engine
