/*
 * Checks the one-line key=value text that configures the simulated ad network, through Parse and
 * Text. The good and bad cases are tables run in loops, each under SCOPED_TRACE so that a failure
 * shows its text. A good text must yield the defaults plus its own changes; a bad one must leave
 * the settings alone and give a one-line error naming the culprit. The last test feeds Text back
 * to Parse, so the two must agree on keys and number format.
 */
#include "platform/AdNetworkSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::AdNetworkSettings;

TEST(AdNetworkSettingsTest, GoodValues) {
    struct Case {
        const char* text;
        AdNetworkSettings expected;
    };
    const AdNetworkSettings d;
    // Builds an expected value from the defaults plus one change, so a row states just what its
    // text alters. "none" expects the same result as "fill=0".
    auto with = [d](auto change) {
        AdNetworkSettings s = d;
        change(s);
        return s;
    };
    const std::vector<Case> cases = {
        {"fill=0.8,latency=1.5,length=5,fail=0", d},
        {"init=0", with([](auto& s) { s.init = 0; })},
        {"fill=1,fail=1", with([](auto& s) { s.fill = 1, s.fail = 1; })},
        {"length=0.25,latency=0,init=86400", with([](auto& s) { s.length = 0.25, s.latency = 0, s.init = 86400; })},
        {"fill=0", with([](auto& s) { s.fill = 0; })},
        {"none", with([](auto& s) { s.fill = 0; })},
        {"fill=5e-1", with([](auto& s) { s.fill = 0.5; })},
        {"retry=0.5", with([](auto& s) { s.retry = 0.5; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AdNetworkSettings s;
        s.init = 99;   // replaced wholly: keys not given take their defaults
        std::string error;
        ASSERT_TRUE(AdNetworkSettings::Parse(c.text, s, error)) << error;
        EXPECT_EQ(s.init, c.expected.init);
        EXPECT_EQ(s.latency, c.expected.latency);
        EXPECT_EQ(s.fill, c.expected.fill);
        EXPECT_EQ(s.length, c.expected.length);
        EXPECT_EQ(s.fail, c.expected.fail);
        EXPECT_EQ(s.retry, c.expected.retry);
    }
}

TEST(AdNetworkSettingsTest, BadValuesNameTheirKey) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Several rows sit just past a limit whose edge is accepted above: fill=1 passes and 1.01
    // fails, init=86400 passes and 86401 fails. Zero is allowed for latency but not for length or
    // retry.
    const std::vector<Case> cases = {
        {"fill=1.01", "fill"},       {"fill=-0.1", "fill"},        {"fail=2", "fail"},
        {"length=0", "length"},      {"length=-1", "length"},      {"latency=-0.5", "latency"},
        {"init=86401", "init"},      {"latency=nan", "latency"},   {"latency=inf", "latency"},
        {"fill=", "fill"},           {"fill", "fill"},             {"fill=0.5s", "fill"},
        {"fill= 0.5", "fill"},       {"colour=red", "colour"},     {"Fill=0.5", "Fill"},
        {"fill=0.5,fill=0.6", "fill"}, {"fill=0.5,", "empty"},     {"", "none"},
        {"none,fill=1", "none"},     {"retry=0", "retry"},         {"retry=90000", "retry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AdNetworkSettings s;
        // Neither the default 0.8 nor a value in the table, so both a reset and a partial write
        // would show: "fill=0.5,fill=0.6" must not leave 0.5 behind.
        s.fill = 0.42;
        std::string error;
        EXPECT_FALSE(AdNetworkSettings::Parse(c.text, s, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(s.fill, 0.42) << "untouched on failure";
    }
}

TEST(AdNetworkSettingsTest, TextReadsBackAsTheSameSettings) {
    AdNetworkSettings s;
    s.init = 0.5;
    s.fill = 0.25;
    s.length = 30;
    s.retry = 2.5;
    AdNetworkSettings back;
    std::string error;
    ASSERT_TRUE(AdNetworkSettings::Parse(s.Text(), back, error)) << error;
    EXPECT_EQ(back.Text(), s.Text());
    // Pins the key order and the shortest number form, 5 rather than 5.0.
    EXPECT_EQ(AdNetworkSettings{}.Text(), "init=1,latency=1.5,fill=0.8,length=5,fail=0,retry=30");
}

}  // namespace
