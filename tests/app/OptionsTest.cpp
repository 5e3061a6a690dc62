/*
 * Runs app::ParseOptions on command lines given as lists of words and checks the Options it fills
 * or the one-line error it returns. The tables pair each command line with a check function when
 * it is good, or with text the error must contain when it is bad. Most tests use the overload that
 * takes a vector, and one uses the count and pointer form; both get the words without the program
 * name. Nothing is started or opened here, so paths and addresses are only compared as text.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Clock.h"

using app::Options;

namespace {

// The check looks only at the fields its own arguments set; the defaults have a test of their own.
struct GoodCase {
    std::vector<std::string> args;
    std::function<void(const Options&)> check;
};

TEST(OptionsTest, DefaultsWithNoArguments) {
    Options o;
    std::string error;
    ASSERT_TRUE(app::ParseOptions({}, o, error)) << error;
    EXPECT_FALSE(o.headless);
    // Frames, seed and clock are optional values so that "not given" differs from a given zero:
    // --frames 0 and --seed 0 are both good command lines below.
    EXPECT_FALSE(o.frames.has_value());
    EXPECT_DOUBLE_EQ(o.frameTime, 1.0 / 60.0);
    EXPECT_TRUE(o.dataDir.empty());
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.clockTicks.has_value());
    EXPECT_EQ(o.windowWidth, 540);
    EXPECT_EQ(o.windowHeight, 960);
    // Compared with freshly built settings through their text form, so a changed advert default
    // needs no change on this line.
    EXPECT_EQ(o.ads.Text(), platform::AdNetworkSettings{}.Text());
    EXPECT_EQ(o.servicesUrl, "");
}

TEST(OptionsTest, GoodCommandLines) {
    int64_t noon = 0;
    ASSERT_TRUE(engine::ParseLocalDateTime("2026-01-01T12:00:00", noon));
    // Values are accepted both as the next word and after an equals sign. When an option is
    // repeated the last one counts, so --frames 5 --frames 7 gives 7. A services address loses its
    // final slash, frames go beyond 32 bits (9000000000), and the seed reaches the largest
    // unsigned 64-bit number.
    const std::vector<GoodCase> cases = {
        {{"--headless", "--frames", "120"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 120);
         }},
        {{"--frames", "0"}, [](const Options& o) { EXPECT_EQ(o.frames, 0); }},
        {{"--frames=9000000000"}, [](const Options& o) { EXPECT_EQ(o.frames, 9'000'000'000LL); }},
        {{"--frame-time", "0.02"}, [](const Options& o) { EXPECT_DOUBLE_EQ(o.frameTime, 0.02); }},
        {{"--frame-time=1e-3"}, [](const Options& o) { EXPECT_DOUBLE_EQ(o.frameTime, 0.001); }},
        {{"--data-dir", "/tmp/x y"}, [](const Options& o) { EXPECT_EQ(o.dataDir, "/tmp/x y"); }},
        {{"--seed", "18446744073709551615"}, [](const Options& o) { EXPECT_EQ(o.seed, UINT64_MAX); }},
        {{"--seed", "0"}, [](const Options& o) { EXPECT_EQ(o.seed, 0u); }},
        {{"--dump-prefs"}, [](const Options& o) { EXPECT_TRUE(o.dumpPrefs); }},
        {{"--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {{"-h"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {{"--clock", "2026-01-01T12:00:00"}, [noon](const Options& o) { EXPECT_EQ(o.clockTicks, noon); }},
        {{"--input", "in.txt", "--screenshot", "shot.png", "--dump", "state.json"},
         [](const Options& o) {
             EXPECT_EQ(o.input, "in.txt");
             EXPECT_EQ(o.screenshot, "shot.png");
             EXPECT_EQ(o.dump, "state.json");
         }},
        {{"--window", "1080x1920"},
         [](const Options& o) {
             EXPECT_EQ(o.windowWidth, 1080);
             EXPECT_EQ(o.windowHeight, 1920);
         }},
        {{"--services-url", "http://127.0.0.1:8080/"},
         [](const Options& o) { EXPECT_EQ(o.servicesUrl, "http://127.0.0.1:8080"); }},
        {{"--services-url=https://services.example"},
         [](const Options& o) { EXPECT_EQ(o.servicesUrl, "https://services.example"); }},
        {{"--frames", "5", "--frames", "7"}, [](const Options& o) { EXPECT_EQ(o.frames, 7); }},
        {{"--ads", "fill=0.5,latency=0"},
         [](const Options& o) {
             EXPECT_EQ(o.ads.fill, 0.5);
             EXPECT_EQ(o.ads.latency, 0);
             // Keys left out of --ads keep their defaults: only fill and latency are named here.
             EXPECT_EQ(o.ads.length, platform::AdNetworkSettings{}.length);
         }},
        {{"--ads=none"}, [](const Options& o) { EXPECT_EQ(o.ads.fill, 0); }},
        // A value is the next argument even when it starts with a dash.
        {{"--data-dir", "-odd"}, [](const Options& o) { EXPECT_EQ(o.dataDir, "-odd"); }},
    };
    for (const GoodCase& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        // New options for each case, so a value set by an earlier command line cannot satisfy this
        // check.
        Options o;
        std::string error;
        ASSERT_TRUE(app::ParseOptions(c.args, o, error)) << error;
        EXPECT_TRUE(error.empty());
        c.check(o);
    }
}

TEST(OptionsTest, BadCommandLinesGiveOneLineNamingTheOption) {
    struct BadCase {
        std::vector<std::string> args;
        // Text that must occur somewhere in the error. For most cases it is the option or stray
        // word itself; two of the --ads cases also require the key at fault.
        const char* mentions;
    };
    // A number must take up the whole word, so "12abc" and " 3" are refused. Others are well
    // formed but out of range: 1e999 overflows a double, 18446744073709551616 is one more than a
    // seed can hold, February has no 30th, and a window side may not be 0. A services address
    // needs http or https and a host, and may not have a path or query after it.
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"stray"}, "stray"},
        {{"--frames"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--frames", "12abc"}, "--frames"},
        {{"--frames", " 3"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames="}, "--frames"},
        {{"--frame-time", "0"}, "--frame-time"},
        {{"--frame-time", "-0.1"}, "--frame-time"},
        {{"--frame-time", "nan"}, "--frame-time"},
        {{"--frame-time", "inf"}, "--frame-time"},
        {{"--frame-time", "1e999"}, "--frame-time"},
        {{"--frame-time", "0.1s"}, "--frame-time"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "-5"}, "--seed"},
        {{"--clock", "2026-02-30T00:00:00"}, "--clock"},
        {{"--clock", "tomorrow"}, "--clock"},
        {{"--window", "540"}, "--window"},
        {{"--window", "0x960"}, "--window"},
        {{"--window", "540x"}, "--window"},
        {{"--window", "540x960x2"}, "--window"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--headless=yes"}, "--headless"},
        {{"--screenshot"}, "--screenshot"},
        {{"--ads"}, "--ads"},
        {{"--ads", "fill=2"}, "--ads: fill"},
        {{"--ads", "speed=1"}, "--ads: unknown key 'speed'"},
        {{"--services-url", "ftp://127.0.0.1"}, "--services-url"},
        {{"--services-url", "127.0.0.1:8080"}, "--services-url"},
        {{"--services-url", "http://"}, "--services-url"},
        {{"--services-url", "http://host/path"}, "--services-url"},
        {{"--services-url", "http://host?x=1"}, "--services-url"},
    };
    for (const BadCase& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        Options o;
        // The value 1 differs from the default of 540, so the check at the end notices both a
        // reset to the defaults and a half-read value. For "540x", storing the width before
        // finding the height missing would leave 540 here.
        o.windowWidth = 1;   // untouched on failure
        std::string error;
        EXPECT_FALSE(app::ParseOptions(c.args, o, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // Searching backwards from position 0 can match only at the very start, so the word may
        // still appear later in a message.
        EXPECT_EQ(error.rfind("crema", 0), std::string::npos) << "the caller names the program: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(o.windowWidth, 1);
    }
}

// A backup number is taken only as --list-backups prints it: anything else is more likely a typo
// than a backup meant, and a restore overwrites the saves.
TEST(OptionsTest, RestoreBackupTakesTheNumberAsListed) {
    struct Case {
        const char* value;
        std::optional<int64_t> backup;   // nothing: refused
    };
    // Plain digits without a leading zero are the one accepted form, even where the number meant
    // would be clear, as in "01" or "1.0". The largest signed 64-bit number passes, and one more
    // is refused because it does not fit.
    const Case cases[] = {
        {"1", 1},
        {"5", 5},
        {"10", 10},
        {"9223372036854775807", INT64_MAX},   // a number; the restore says there is no such backup
        {"01", std::nullopt},
        {"007", std::nullopt},
        {"00", std::nullopt},
        {"0", std::nullopt},
        {"+1", std::nullopt},
        {"-1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1x", std::nullopt},
        {"1.0", std::nullopt},
        {"", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        // Each of the 17 values runs in both forms, 34 parses in all, and both must give the same
        // result and message. That includes "-1" and the empty value, which must be taken as the
        // option's value and then refused as a number.
        for (const bool inlineValue : {false, true}) {
            const std::vector<std::string> args =
                inlineValue ? std::vector<std::string>{std::string("--restore-backup=") + c.value}
                            : std::vector<std::string>{"--restore-backup", c.value};
            // The inline form has a single argument, so args[1] may be read only in the other
            // branch.
            SCOPED_TRACE(args[0] + (inlineValue ? "" : " '" + args[1] + "'"));
            Options o;
            std::string error;
            const bool ok = app::ParseOptions(args, o, error);
            EXPECT_EQ(ok, c.backup.has_value()) << error;
            if (ok) {
                EXPECT_EQ(o.restoreBackup, c.backup);
            } else {
                // The message repeats the value exactly as typed, blanks included; an empty one
                // shows as two quotes with nothing between them.
                EXPECT_EQ(error, std::string("option --restore-backup needs a backup number as --list-backups "
                                             "shows it (1, 2, ...), not '") +
                                     c.value + "'");
            }
        }
    }
}

TEST(OptionsTest, ArgvFormAsMainPassesIt) {
    const char* argv[] = {"crema", "--headless", "--seed", "9"};
    Options o;
    std::string error;
    // The program name is skipped by starting one further on, so the count is 3 and not 4; passing
    // 4 here would read past the end of the array.
    ASSERT_TRUE(app::ParseOptions(3, argv + 1, o, error)) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 9u);
}

TEST(OptionsTest, UsageNamesEveryOption) {
    const std::string usage = app::UsageText();
    for (const char* name : {"--headless", "--frames", "--frame-time", "--data-dir", "--seed", "--dump-prefs",
                             "--help", "--clock", "--input", "--screenshot", "--dump", "--window", "--ads",
                             "--services-url"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
    // The advert defaults are matched as one piece of text, keys in this order. Changing a default
    // that the usage shows, say retry from 30 to 60, means changing this line as well.
    EXPECT_NE(usage.find("init=1,latency=1.5,fill=0.8,length=5,fail=0,retry=30"), std::string::npos) << "the advert defaults";
}

}  // namespace
