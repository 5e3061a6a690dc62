/*
 * Tests the small wrappers that tie a key and a default to a value in the key-value store. Reading
 * a wrapper asks the store each time and falls back to the default, and assigning through Value
 * writes at once. The fixture supplies a real store file for each test, so the same key can be
 * checked through a wrapper, through the store directly, or through a second store opened on that
 * file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "GameServicesFixture.h"
#include "game/Quillmark/Libs/Saves/Variables/sbool.h"
#include "game/Quillmark/Libs/Saves/Variables/sfloat.h"
#include "game/Quillmark/Libs/Saves/Variables/sint.h"
#include "game/Quillmark/Libs/Saves/Variables/slong.h"
#include "game/Quillmark/Libs/Saves/Variables/sstring.h"

using namespace Quillmark::Saves::Variables;

namespace {

using SavedVariablesTest = GameServicesFixture;

TEST_F(SavedVariablesTest, AbsentKeysReadTheirDefaults) {
    EXPECT_EQ(sint("i", -7).Value(), -7);
    EXPECT_EQ(sfloat("f", 2.5f).Value(), 2.5f);
    EXPECT_EQ(slong("l", 0).Value(), 0);
    // Reads the key of the line above with another default. If the first read had stored its own
    // default, this would return 0.
    EXPECT_EQ(slong("l", std::numeric_limits<int64_t>::min()).Value(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(sstring("s", "none").Value(), "none");
    EXPECT_TRUE(sbool("b", true).Value());
    EXPECT_FALSE(sbool("b", false).Value());
}

// The default here is true, so each false must come from the stored number and not from the
// fallback.
TEST_F(SavedVariablesTest, SboolIsTrueOnlyForOne) {
    const struct {
        int32_t stored;
        bool expected;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        store->SetInt("flag", c.stored);
        EXPECT_EQ(sbool("flag", true).Value(), c.expected) << c.stored;
    }
    sbool flag("flag", false);
    flag.Value(true);
    // The fallback of -1 would reveal a key that was not written at all.
    EXPECT_EQ(store->GetInt("flag", -1), 1);
    flag.Value(false);
    EXPECT_EQ(store->GetInt("flag", -1), 0);
}

// The value is kept as decimal text, which carries all 64 bits. Zero is written last, after a
// different value, so reading it back cannot be mistaken for an untouched key.
TEST_F(SavedVariablesTest, SlongKeepsItsTextAndFullRange) {
    slong value("big", 0);
    value.Value(-5);
    EXPECT_EQ(store->GetString("big"), "-5");
    EXPECT_EQ(value.Value(), -5);
    for (const int64_t v : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(), int64_t{0}}) {
        value.Value(v);
        EXPECT_EQ(value.Value(), v);
    }
}

// The whole text has to be one number within 64 bits. Spaces around it and a single sign are
// accepted, but trailing letters, a fraction or a second sign give the default 7 and not the part
// that could be read.
TEST_F(SavedVariablesTest, SlongTextThatIsNotANumberReadsAsTheDefault) {
    const struct {
        const char* text;
        int64_t expected;
    } cases[] = {
        {"x", 7},
        {"", 7},
        {"12abc", 7},
        {"1.5", 7},
        {"99999999999999999999", 7},   // beyond 64 bits
        {"--3", 7},
        {"+-3", 7},
        {" 42 ", 42},
        {"+42", 42},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
    };
    for (const auto& c : cases) {
        store->SetString("big", c.text);
        EXPECT_EQ(slong("big", 7).Value(), c.expected) << '"' << c.text << '"';
    }
}

TEST_F(SavedVariablesTest, WrappersOfOneKeyShareTheStoredValue) {
    sint first("shared", 0);
    // Uses a different default, so reading 12 below can only come from the shared key.
    sint second("shared", 99);
    first.Value(12);
    EXPECT_EQ(second.Value(), 12);
    store->SetInt("shared", 13);   // no copy is cached either
    EXPECT_EQ(first.Value(), 13);

    sstring a("text", "");
    sstring b("text", "default");
    b.Value("written");
    EXPECT_EQ(a.Value(), "written");
}

// Each write is on disk at once: a second store opened on the same file sees it.
TEST_F(SavedVariablesTest, EveryWriteIsSavedToTheFile) {
    // Each row pairs a write with a check on a store passed in, so the check cannot simply see the
    // memory of the store that was written to.
    const struct {
        const char* name;
        std::function<void()> write;
        std::function<void(const engine::KeyValueStore&)> check;
    } cases[] = {
        {"sint", [] { sint("k.int", 0).Value(-42); },
         [](const engine::KeyValueStore& s) { EXPECT_EQ(s.GetInt("k.int"), -42); }},
        {"sfloat", [] { sfloat("k.float", 0).Value(0.25f); },
         [](const engine::KeyValueStore& s) { EXPECT_EQ(s.GetFloat("k.float"), 0.25f); }},
        {"slong", [] { slong("k.long", 0).Value(638000000000000000); },
         [](const engine::KeyValueStore& s) { EXPECT_EQ(s.GetString("k.long"), "638000000000000000"); }},
        {"sstring", [] { sstring("k.string", "").Value("Speed"); },
         [](const engine::KeyValueStore& s) { EXPECT_EQ(s.GetString("k.string"), "Speed"); }},
        {"sbool", [] { sbool("k.bool", true).Value(false); },
         [](const engine::KeyValueStore& s) { EXPECT_EQ(s.GetInt("k.bool", 5), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        // Opened while the first store is still alive, so the value must have reached the file
        // during the write and not when the store closes.
        const engine::KeyValueStore reopened(storePath);
        c.check(reopened);
    }
}

}  // namespace
