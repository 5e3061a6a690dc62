/*
 * Exercises KeyValueStore against real SQLite files in a temporary folder. The usual path is to
 * set values in one store, call Save, open a second store on the same path and read there, since
 * only saved changes reach the file. Helpers change the file behind the store's back to make bad
 * rows, damaged databases and unusable paths. A bad row costs one key, a damaged file is set aside
 * and replaced by a fresh store, and a file the machine will not let the store use makes the
 * constructor throw. Many tests count log lines, so they clear the captured log before the part
 * they measure.
 */
#include "engine/services/KeyValueStore.h"
#include "engine/services/StoreFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "SceneServices.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// Replaces the whole file with exactly these bytes; the stream closes on return, so a store opened
// next sees them all.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Runs SQL on the file through a connection of its own, past the store and its checks. The message
// is copied before sqlite3_free releases it, and the connection is closed before the last
// assertion, so a failing statement leaves nothing open. A failed ASSERT here returns from this
// helper only, not from the test that called it.
void ExecSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    const std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opening for both reading and writing keeps the existing content, so one byte changes and the
// file's length stays the same. Opening for writing alone would empty the file first.
void PatchByte(const std::string& path, long offset, char value) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.put(value);
}

// A store with keys "key00" ... holding ints.
void MakeStore(const std::string& path, int keys) {
    KeyValueStore s(path);
    for (int i = 0; i < keys; ++i) s.SetInt((i < 10 ? "key0" : "key") + std::to_string(i), i);
    s.Save();
}

// A fresh temp folder, a capturing log and a fixed clock (the aside name carries the time).
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/crema-kvs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "prefs.sqlite").string();
        // 2026-01-01T12:00:00 UTC.
        services_.clock->SetLocalTicks(engine::Clock::UnixEpochTicks + 1767268800LL * engine::Clock::TicksPerSecond);
    }
    // The error_code form keeps a failed clean-up from throwing out of the fixture.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static std::string ReadBytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Only the lines at error level, in the order they were logged; tests rely on that order to
    // match lines with keys.
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const auto& e : log_->Entries())
            if (e.level == engine::LogLevel::Error) lines.push_back(e.line);
        return lines;
    }

    fs::path dir_;
    std::string path_;
    enginetest::SceneServices services_;
    // A reference to the sink inside services_, so it must be declared after services_, which has
    // to exist when it is bound.
    std::shared_ptr<engine::CapturingLogSink>& log_ = services_.log;
};

TEST_F(KeyValueStoreTest, ValuesOfEveryTypeSurviveReopen) {
    {
        KeyValueStore store(path_);
        EXPECT_FALSE(store.HasKey("Money"));
        store.SetInt("Level", -7);
        store.SetInt("Big", INT32_MAX);
        store.SetFloat("Speed", 0.1f);
        // The length counts the bytes: three letters, two for the accented one, a space, the zero
        // byte, a space and "end" make 11. Without it the string would stop at the zero byte.
        store.SetString("Name", std::string("caf\xc3\xa9 \0 end", 11));
        store.SetString("Empty", "");
        store.Save();
    }
    KeyValueStore store(path_);
    EXPECT_EQ(store.GetInt("Level"), -7);
    EXPECT_EQ(store.GetInt("Big"), INT32_MAX);
    EXPECT_EQ(store.GetFloat("Speed"), 0.1f);   // exact: a float survives the double column
    EXPECT_EQ(store.GetString("Name"), std::string("caf\xc3\xa9 \0 end", 11));
    EXPECT_TRUE(store.HasKey("Empty"));
    // The default differs from the stored text, which tells an empty string that is present from a
    // key that is missing.
    EXPECT_EQ(store.GetString("Empty", "x"), "");
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(KeyValueStoreTest, OtherTypeOrMissingKeyReadsAsDefault) {
    KeyValueStore store(path_);
    store.SetFloat("F", 2.5f);
    store.SetInt("I", 3);
    store.SetString("S", "4");
    store.Save();
    KeyValueStore reopened(path_);
    // The same reads run on the store that took the sets and on one that loaded them from the
    // file, because a type mismatch must behave alike in both.
    for (KeyValueStore* s : {&store, &reopened}) {
        SCOPED_TRACE(s == &store ? "in memory" : "reopened");
        // Each store is judged on its own log lines, so those of the round before are dropped.
        log_->Clear();
        EXPECT_EQ(s->GetInt("F", 11), 11);
        EXPECT_EQ(s->GetString("F", "d"), "d");
        EXPECT_EQ(s->GetFloat("I", 1.5f), 3.0f);   // an int widens
        EXPECT_EQ(s->GetString("I", "d"), "d");
        EXPECT_EQ(s->GetInt("S", 11), 11);
        EXPECT_EQ(s->GetFloat("S", 1.5f), 1.5f);
        EXPECT_EQ(s->GetInt("missing", 9), 9);
        EXPECT_TRUE(s->HasKey("F"));
        // One line for each key read with a type it does not hold, however often it is read.
        EXPECT_EQ(s->GetFloat("S", 1.5f), 1.5f);
        const auto lines = ErrorLines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_NE(lines[0].find("\"F\""), std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find("\"I\""), std::string::npos) << lines[1];
        EXPECT_NE(lines[2].find("\"S\""), std::string::npos) << lines[2];
        // Writing the key mends it.
        s->SetFloat("S", 4.0f);
        EXPECT_EQ(s->GetFloat("S", 1.5f), 4.0f);
    }
}

// A row that cannot be read as its type is one bad key: it reads as its default with one log
// line, and neither the other keys nor the file are touched.
TEST_F(KeyValueStoreTest, OneBadStoredValueKeepsEveryOtherKey) {
    struct Case {
        const char* name;
        const char* row;   // (type, value) of key "Bad"
    };
    // The type column is 0 for an int, 1 for a float and 2 for a string. The first two values lie
    // just one beyond the 32-bit range, 2147483647 and -2147483648; the others hold a value whose
    // SQLite type does not fit the type column, or a type the store does not know.
    const Case cases[] = {
        {"IntAboveRange", "0, 2147483648"},
        {"IntBelowRange", "0, -2147483649"},
        {"IntStoredAsText", "0, 'seven'"},
        {"FloatStoredAsText", "1, 'abc'"},
        {"StringStoredAsInteger", "2, 5"},
        {"IntStoredAsBlob", "0, x'00'"},
        {"UnknownType", "7, 'x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_->Clear();
        // The row is inserted with a plain INSERT, so each case starts without the file of the one
        // before.
        fs::remove(path_);
        {
            KeyValueStore s(path_);
            s.SetFloat("Money", 1234.5f);
            s.SetInt("Level", 7);
            s.SetString("Sound", "False");
            s.Save();
        }
        ExecSql(path_, (std::string("INSERT INTO prefs VALUES ('Bad', ") + c.row + ")").c_str());
        // Taken after the bad row went in, so the comparison below covers only what opening and
        // reading do.
        const std::string before = ReadBytes(path_);

        {
            KeyValueStore store(path_);
            EXPECT_TRUE(store.HasKey("Bad"));
            // The key is read as all three types, and each read gives the caller's default.
            // Together they may log a single line.
            EXPECT_EQ(store.GetInt("Bad", -3), -3);
            EXPECT_EQ(store.GetFloat("Bad", 0.5f), 0.5f);
            EXPECT_EQ(store.GetString("Bad", "d"), "d");
            EXPECT_EQ(store.GetFloat("Money"), 1234.5f);
            EXPECT_EQ(store.GetInt("Level"), 7);
            EXPECT_EQ(store.GetString("Sound"), "False");
            const auto lines = ErrorLines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("\"Bad\""), std::string::npos) << lines[0];
            EXPECT_EQ(ReadBytes(path_), before);
            // One entry in the folder means that the file was not set aside: a bad row is not a
            // damaged file.
            EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

            // A set replaces the bad row, so after the save a new store reads 3 and has nothing to
            // log.
            store.SetInt("Bad", 3);
            store.Save();
        }
        log_->Clear();
        KeyValueStore reopened(path_);
        EXPECT_EQ(reopened.GetInt("Bad"), 3);
        EXPECT_TRUE(ErrorLines().empty());
    }
}

TEST_F(KeyValueStoreTest, AnUnreadableKeyCanBeDeleted) {
    { KeyValueStore s(path_); }
    // The value is 2 to the power of 32, too large for an int. Cut down to its low 32 bits it
    // would pass for a plain 0, so it has to be refused by range. The store opened and closed just
    // before is what made the prefs table.
    ExecSql(path_, "INSERT INTO prefs VALUES ('Bad', 0, 4294967296)");
    {
        KeyValueStore store(path_);
        EXPECT_TRUE(store.HasPendingChanges() == false);
        // The key has no usable value in memory, but its row is in the file. The deletion must
        // therefore count as a pending change, or Save would leave the row behind.
        store.DeleteKey("Bad");
        EXPECT_FALSE(store.HasKey("Bad"));
        EXPECT_TRUE(store.HasPendingChanges());
        store.Save();
        EXPECT_FALSE(store.HasPendingChanges());
    }
    log_->Clear();
    KeyValueStore reopened(path_);
    EXPECT_FALSE(reopened.HasKey("Bad"));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(KeyValueStoreTest, SettingAnotherTypeReplacesTheValue) {
    {
        KeyValueStore store(path_);
        store.SetInt("K", 5);
        store.Save();
        // The first save has already put an int row in the file, so this one must replace both its
        // type and its value, not add a second row.
        store.SetString("K", "five");
        store.Save();
    }
    KeyValueStore store(path_);
    EXPECT_EQ(store.GetString("K"), "five");
    EXPECT_EQ(store.GetInt("K", -1), -1);
}

TEST_F(KeyValueStoreTest, OnlySavedChangesReachTheFile) {
    KeyValueStore writer(path_);
    writer.SetInt("Saved", 1);
    writer.Save();
    writer.SetInt("Unsaved", 2);
    writer.SetInt("Saved", 3);

    // Opened while the writer still holds unsaved changes: the writer has 3 for "Saved", but the
    // file still gives 1.
    KeyValueStore reader(path_);
    EXPECT_EQ(reader.GetInt("Saved"), 1);
    EXPECT_FALSE(reader.HasKey("Unsaved"));

    writer.Save();
    // A third store is opened because this test makes no claim about whether the reader, already
    // open, would notice the save.
    KeyValueStore later(path_);
    EXPECT_EQ(later.GetInt("Saved"), 3);
    EXPECT_EQ(later.GetInt("Unsaved"), 2);
}

TEST_F(KeyValueStoreTest, DeletionsAreSavedToo) {
    {
        KeyValueStore store(path_);
        store.SetInt("A", 1);
        store.SetInt("B", 2);
        store.SetInt("C", 3);
        store.Save();
        store.DeleteKey("B");
        EXPECT_FALSE(store.HasKey("B"));
        store.Save();
    }
    {
        KeyValueStore store(path_);
        EXPECT_FALSE(store.HasKey("B"));
        EXPECT_TRUE(store.HasKey("A"));
        store.DeleteAll();
        store.SetInt("After", 4);   // a set after DeleteAll must outlive the clearing
        EXPECT_FALSE(store.HasKey("A"));
        store.Save();
    }
    KeyValueStore store(path_);
    // Entries shows the whole content, so a single entry proves that A and C are gone from the
    // file along with B.
    auto entries = store.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "After");
    EXPECT_EQ(store.GetInt("After"), 4);
}

TEST_F(KeyValueStoreTest, EntriesAreSortedWithTypeAndText) {
    // No path is given, so this store lives in memory and the test needs no save.
    KeyValueStore store;
    store.SetString("b", "text");
    store.SetFloat("a", 0.1f);
    store.SetInt("c", -12);
    auto entries = store.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].type, KeyValueStore::Type::Float);
    // The text is the short form of the float. Widened to a double, 0.1f would print as
    // 0.10000000149 and so on.
    EXPECT_EQ(entries[0].text, "0.1");
    EXPECT_EQ(entries[1].type, KeyValueStore::Type::String);
    EXPECT_EQ(entries[1].text, "text");
    EXPECT_EQ(entries[2].type, KeyValueStore::Type::Int);
    EXPECT_EQ(entries[2].text, "-12");
}

TEST_F(KeyValueStoreTest, InMemoryStoreKeepsValuesAndSaveDoesNothing) {
    KeyValueStore store;
    store.SetInt("A", 1);
    EXPECT_NO_THROW(store.Save());
    EXPECT_EQ(store.GetInt("A"), 1);
    EXPECT_TRUE(store.Path().empty());
    // The fixture's folder is still empty, so Save made no file there for a store without a path.
    EXPECT_TRUE(fs::is_empty(dir_));
}

// The store after a run of changes, as the file gives it back: "key=text" in key order.
std::vector<std::string> Reopened(const std::string& path) {
    KeyValueStore store(path);
    std::vector<std::string> out;
    for (const auto& e : store.Entries()) out.push_back(e.key + "=" + e.text);
    return out;
}

struct ChangesCase {
    const char* name;
    // "set K V" (an int), "text K V", "del K", "save", "many" (300 keys, Many0 ... Many299).
    std::vector<std::string> ops;
    std::vector<std::string> expected;   // besides the Many keys
};
// GoogleTest finds this function by the argument's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const ChangesCase& c, std::ostream* out) { *out << c.name; }

class StoreChangesTest : public KeyValueStoreTest, public ::testing::WithParamInterface<ChangesCase> {};

// Each run starts from A=1 and B=2, already saved, applies its changes and saves once more. What a
// new store then reads must be the last change of each key, whatever was set, deleted or saved in
// between.
TEST_P(StoreChangesTest, LastChangeOfEachKeyReachesTheFile) {
    {
        KeyValueStore store(path_);
        store.SetInt("A", 1);
        store.SetInt("B", 2);
        store.Save();
        for (const std::string& op : GetParam().ops) {
            std::istringstream in(op);
            std::string verb, key, value;
            in >> verb >> key >> value;
            // A verb without operands leaves key and value empty, which does no harm because only
            // "set" parses the value as a number. Reading with >> also means that a text value
            // cannot contain spaces.
            if (verb == "set") store.SetInt(key, std::stoi(value));
            else if (verb == "text") store.SetString(key, value);
            else if (verb == "del") store.DeleteKey(key);
            else if (verb == "save") store.Save();
            else if (verb == "many")
                for (int i = 0; i < 300; ++i) store.SetInt("Many" + std::to_string(i), i);
            else FAIL() << op;
        }
        store.Save();
        EXPECT_FALSE(store.HasPendingChanges());
    }
    std::vector<std::string> entries;
    // Searching backwards from position 0 can match only at the start, so this drops the keys that
    // begin with "Many" and leaves the ones the case names.
    for (const std::string& e : Reopened(path_))
        if (e.rfind("Many", 0) != 0) entries.push_back(e);
    EXPECT_EQ(entries, GetParam().expected);
}

// The expected lists include what the run left alone. In the last case A is set to 5, B is deleted
// and C is added, with 300 other sets in the middle, which leaves A=5 and C=3.
INSTANTIATE_TEST_SUITE_P(
    Runs, StoreChangesTest,
    ::testing::Values(
        ChangesCase{"SetTwice", {"set A 5", "set A 6"}, {"A=6", "B=2"}},
        ChangesCase{"DeletedThenSetAgain", {"del A", "set A 7"}, {"A=7", "B=2"}},
        ChangesCase{"NewKeySetThenDeleted", {"set C 3", "del C"}, {"A=1", "B=2"}},
        ChangesCase{"SetAgainAfterASave", {"set A 5", "save", "set A 6"}, {"A=6", "B=2"}},
        ChangesCase{"SetAgainAfterASavedDeletion", {"del A", "save", "set A 8"}, {"A=8", "B=2"}},
        ChangesCase{"TextIntText", {"text A x", "set A 4", "text A longer-than-a-short-string"},
                    {"A=longer-than-a-short-string", "B=2"}},
        ChangesCase{"ManyKeysAmongPendingOnes", {"set A 5", "many", "del B", "set C 3"}, {"A=5", "C=3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, ManyKeysSurviveAReopen) {
    KeyValueStore store(path_);
    for (int i = 0; i < 300; ++i) store.SetInt("Many" + std::to_string(i), i);
    store.Save();
    KeyValueStore reader(path_);
    // The default of -1 is not among the stored values, so a lost key cannot pass for one that was
    // read.
    for (int i = 0; i < 300; ++i) ASSERT_EQ(reader.GetInt("Many" + std::to_string(i), -1), i) << i;
}

TEST_F(KeyValueStoreTest, FileBytesDoNotDependOnTheOrderOfSets) {
    const std::string other = (dir_ / "other.sqlite").string();
    std::vector<std::string> keys;
    // 7919 leaves 39 when divided by 40, so the numbers run 0, 39, 38 and so on down to 1. Each of
    // the 40 keys comes up once, in an order that is not the sorted one.
    for (int i = 0; i < 40; ++i) keys.push_back("Key" + std::to_string(i * 7919 % 40));
    {
        KeyValueStore forward(path_);
        for (const std::string& k : keys) forward.SetString(k, "value of " + k);
        forward.Save();
        KeyValueStore backward(other);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) backward.SetString(*it, "value of " + *it);
        backward.Save();
    }
    // Equal bytes, not just equal entries: the same content must give the same file whichever key
    // was set first.
    EXPECT_EQ(ReadBytes(path_), ReadBytes(other));
}

// A way to damage a store file. The damage is a plain function pointer, so the lambdas below
// cannot capture anything and get the path as their argument.
struct DamagedCase {
    const char* name;
    void (*damage)(const std::string& path);
};

class DamagedFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

// Whatever the damage, opening must not throw. The old bytes move to a name that carries the
// clock's time, one error line names both files, and the store that starts is empty and can be
// saved and reopened.
TEST_P(DamagedFileTest, IsSetAsideWithItsBytesAndAFreshStoreStarts) {
    GetParam().damage(path_);
    const std::string before = ReadBytes(path_);
    // A failed ASSERT inside a damage function ends only that function, so this at least stops a
    // case that wrote nothing from going on.
    ASSERT_FALSE(before.empty());

    std::unique_ptr<KeyValueStore> store;
    ASSERT_NO_THROW(store = std::make_unique<KeyValueStore>(path_));
    EXPECT_TRUE(store->Entries().empty());

    // The number is the fixture's fixed clock, 2026-01-01T12:00:00 UTC, in Unix seconds.
    const std::string aside = path_ + ".damaged-1767268800";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadBytes(aside), before);

    // Counts lines of every level, not just errors: setting the file aside is told once, on one
    // line, with both paths in quotes.
    ASSERT_EQ(log_->Entries().size(), 1u);
    const auto& line = log_->Entries()[0];
    EXPECT_EQ(line.level, engine::LogLevel::Error);
    EXPECT_NE(line.line.find("\"" + path_ + "\""), std::string::npos) << line.line;
    EXPECT_NE(line.line.find("\"" + aside + "\""), std::string::npos) << line.line;
    EXPECT_EQ(line.line.find('\n'), std::string::npos);

    // The fresh store is a working one.
    store->SetInt("Fresh", 1);
    store->Save();
    // Closes the store first, so the next one reads what was saved. It must find a sound file and
    // add no second log line.
    store.reset();
    KeyValueStore reopened(path_);
    EXPECT_EQ(reopened.GetInt("Fresh"), 1);
    EXPECT_EQ(log_->Entries().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"NotADatabase",
                    [](const std::string& p) { WriteFile(p, "this is a text file, not a database\n"); }},
        DamagedCase{"GarbageAfterHeader",
                    [](const std::string& p) {
                        // The 16 bytes are SQLite's own opening text with its closing zero, and
                        // 4080 more make 4096. The file is thus recognised as a database but has
                        // nonsense in the rest of its header.
                        WriteFile(p, std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a'));
                    }},
        DamagedCase{"CorruptPages",
                    [](const std::string& p) {
                        {
                            KeyValueStore s(p);
                            // 400 values of 100 characters take at least 40000 bytes, so the 8192
                            // bytes of junk written from offset 4096 on fall inside the file and
                            // do not merely lengthen it.
                            for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'v'));
                            s.Save();
                        }
                        // Scribble over the pages after the first, keeping the header intact.
                        std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
                        f.seekp(4096);
                        const std::string junk(8192, '\xff');
                        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                    }},
        DamagedCase{"WrongColumns", [](const std::string& p) { ExecSql(p, "CREATE TABLE prefs (name TEXT, data BLOB)"); }},
        DamagedCase{"ForeignTables", [](const std::string& p) { ExecSql(p, "CREATE TABLE scores (v INTEGER)"); }},
        // SQLite opens and reads this one but refuses every write.
        DamagedCase{"WriteVersionAboveTwo",
                    [](const std::string& p) {
                        MakeStore(p, 20);
                        // Byte 18 of an SQLite header is the write version. SQLite treats a file
                        // with a value above 2 there as read-only.
                        PatchByte(p, 18, 3);
                    }},
        // quick_check passes; the first write that meets the stale index fails.
        DamagedCase{"IndexDoesNotMatchTable",
                    [](const std::string& p) {
                        MakeStore(p, 20);
                        // The first copy of the key is in the table's page, the second in the index's.
                        const std::string bytes = ReadAll(p);
                        const size_t at = bytes.find("key07");
                        ASSERT_NE(at, std::string::npos);
                        ASSERT_NE(bytes.find("key07", at + 1), std::string::npos);
                        // Offset 4 is the last character of "key07", so the table's row becomes
                        // "key0X" while the index still lists "key07".
                        PatchByte(p, static_cast<long>(at + 4), 'X');
                    }}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, SecondDamageInTheSameSecondGetsItsOwnName) {
    WriteFile(path_, "garbage one");
    { KeyValueStore s(path_); }
    // The first store has already put a fresh database at this path; it is overwritten to be
    // damaged again. The clock stands still, so the second file would get the first one's name,
    // and the "-2" keeps the first from being overwritten.
    WriteFile(path_, "garbage two");
    { KeyValueStore s(path_); }
    EXPECT_EQ(ReadBytes(path_ + ".damaged-1767268800"), "garbage one");
    EXPECT_EQ(ReadBytes(path_ + ".damaged-1767268800-2"), "garbage two");
}

// A file that exists but cannot be used for a reason of the machine's, not the file's, stops the
// start naming the file and the reason; the file stays where it is with its bytes.
TEST_F(KeyValueStoreTest, FileThatCannotBeOpenedThrowsAndIsLeftAlone) {
    // One obstacle of the machine's: how to make it, whether root would walk through it, and a
    // piece of the reason the exception must give.
    struct Case {
        const char* name;
        bool needsNonRoot;
        void (*make)(const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"DirectoryInItsPlace", false, [](const std::string& p) { fs::create_directory(p); }, "unable to open"},
        // Reads as an empty database, and every write hits a full disk.
        {"FullDisk", false, [](const std::string& p) { fs::create_symlink("/dev/full", p); }, "full"},
        {"NoPermission", true,
         [](const std::string& p) {
             MakeStore(p, 3);
             fs::permissions(p, fs::perms::owner_read);
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0) continue;   // root reads and writes anyway
        log_->Clear();
        // The case before left a folder, a link or a locked file at the path. remove_all deletes a
        // link itself and not what it points to, so /dev/full stays.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        c.make(path_);
        // Compared after the failed start, so a journal or a temporary left behind would be
        // noticed as well as a file set aside.
        const auto entriesBefore = std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
        try {
            KeyValueStore store(path_);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("\"" + path_ + "\""), std::string::npos) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos);
        }
        // symlink_status looks at the entry itself, so for the full disk case it is the link that
        // must still be there.
        EXPECT_TRUE(fs::exists(fs::symlink_status(path_)));
        EXPECT_FALSE(fs::exists(path_ + ".damaged-1767268800"));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), entriesBefore);
        EXPECT_TRUE(ErrorLines().empty());
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, ec);
    }
}

// A backup is checked and copied as it lies: neither may write a byte into it, or the backup
// that should save the player changes under the check (an empty one got a table made in it).
TEST_F(KeyValueStoreTest, ABackupIsCheckedAndCopiedWithoutAByteWrittenToIt) {
    const std::string empty = (dir_ / "empty.sqlite").string();
    // Opening alone would leave a file of no bytes. Setting the version makes SQLite write its
    // header, which gives a valid database without any table.
    ExecSql(empty, "PRAGMA user_version = 3");
    MakeStore(path_, 5);
    // The first backup has no prefs table and the second is an ordinary store with five keys; both
    // must load, and so must their copies.
    for (const std::string& backup : {empty, path_}) {
        SCOPED_TRACE(backup);
        const std::string before = ReadBytes(backup);
        ASSERT_FALSE(before.empty());
        std::string reason;
        EXPECT_TRUE(KeyValueStore::Loads(backup, reason)) << reason;
        const std::string copy = (dir_ / "copy.sqlite").string();
        engine::StoreFile::Copy(backup, copy, true);
        EXPECT_EQ(ReadBytes(backup), before);
        EXPECT_TRUE(KeyValueStore::Loads(copy, reason)) << reason;
    }
}

TEST_F(KeyValueStoreTest, MissingFolderIsCreated) {
    // Two levels of folders are missing, so making only the last one would not be enough.
    const std::string nested = (dir_ / "a" / "b" / "prefs.sqlite").string();
    KeyValueStore store(nested);
    store.SetInt("A", 1);
    store.Save();
    EXPECT_TRUE(fs::exists(nested));
}

TEST_F(KeyValueStoreTest, UnwritableFolderThrowsNamingIt) {
    // A folder below a plain file cannot be made even by root.
    WriteFile(path_, "x");
    const std::string folder = path_ + "/sub";
    try {
        KeyValueStore store(folder + "/prefs.sqlite");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The message must name the folder that could not be made, which is what the player has to
        // look at.
        EXPECT_NE(std::string(e.what()).find(folder), std::string::npos) << e.what();
    }
}

TEST_F(KeyValueStoreTest, ReadOnlyFolderThrowsNamingIt) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path folder = dir_ / "locked";
    fs::create_directory(folder);
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // created in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    try {
        KeyValueStore store((folder / "prefs.sqlite").string());
        // ADD_FAILURE goes on where FAIL would return, so the folder's permissions are still put
        // back below.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(folder.string()), std::string::npos) << e.what();
    }
    fs::permissions(folder, fs::perms::owner_all);
}

TEST(KeyValueStoreService, InstallReplacesTheCurrentStore) {
    auto mine = std::make_shared<KeyValueStore>();
    // Install hands back the store it replaced. The current store belongs to the whole process, so
    // the test keeps the old one and reinstalls it at the end for the tests that follow.
    auto previous = KeyValueStore::Install(mine);
    KeyValueStore::Current().SetInt("X", 1);
    EXPECT_EQ(mine->GetInt("X"), 1);
    KeyValueStore::Install(nullptr);
    // With null installed, Current must still give a usable store, and not the one that was just
    // taken out.
    EXPECT_FALSE(KeyValueStore::Current().HasKey("X"));
    KeyValueStore::Install(previous);
}

}  // namespace
