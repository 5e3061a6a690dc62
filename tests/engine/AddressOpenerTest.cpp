// Which addresses the game may hand to the system's handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneServices.h"
#include "engine/services/AddressOpener.h"

namespace {

struct Case {
    std::string address;
    bool opened;
};

// Each address is opened in turn against a recording opener. A refusal must leave one warning, and
// the recorded list must match the accepted addresses exactly.
TEST(AddressOpenerTest, OnlyStoreAndWebAddressesReachTheOpenerTheRestAreRefusedWithALogLine) {
    // The last entry gives its length because a plain literal would stop at the zero byte: 20
    // characters up to the final slash, plus the zero, make 21.
    const std::vector<Case> cases = {
        {"market://details?id=com.example.game", true},
        {"https://example.com/page?a=1&b=2", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},          // schemes have no case
        {"Market:details?id=x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"mailto:a@example.com", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"httpsx://example.com", false},
        {"xhttps://example.com", false},
        {"/usr/bin/xterm", false},              // a bare path
        {"-e https://example.com", false},      // would read as an option
        {"example.com", false},
        {"https:", false},                      // nothing to open
        {"", false},
        {"https://example.com/a b", false},     // one argument, one address
        {"https://example.com/\n[info] forged", false},
        {std::string("https://example.com/\0x", 21), false},
    };
    enginetest::SceneServices services;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        services.log->Clear();
        EXPECT_EQ(engine::AddressOpener::Open(c.address), c.opened);
        if (c.opened) {
            expected.push_back(c.address);
        } else {
            ASSERT_EQ(services.log->Entries().size(), 1u);
            EXPECT_EQ(services.log->Entries()[0].level, engine::LogLevel::Warning);
            EXPECT_NE(services.log->Entries()[0].line.find("refused"), std::string::npos);
            // The address with a line break in it must not split the log entry in two, or its
            // second half would read as an entry of its own.
            EXPECT_EQ(services.log->Entries()[0].line.find('\n'), std::string::npos) << "one line";
        }
    }
    // Compared once at the end: this catches a refused address that reached the opener anyway, as
    // well as a wrong order or a duplicate.
    EXPECT_EQ(services.opener->Opened(), expected);
}

}  // namespace
