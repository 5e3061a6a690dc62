/*
 * Checks the logger by swapping its process-wide sink, writing a few lines and reading back what
 * arrived. One path goes through the stderr sink, where a time prefix is parsed off; the others
 * use a capturing sink that stores level and text. Since the sink is shared by the whole process,
 * a test that swaps it by hand keeps the pointer SetSink returned and puts it back. The remaining
 * cases cover the clean-up of outside text and the masking of registered secrets.
 */
#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using engine::Log;
using engine::LogLevel;

namespace {

// "[S.mmm] " at the start of a line: the seconds since the program started; the rest of it in rest.
bool TimeLed(const std::string& line, double& seconds, std::string& rest) {
    if (line.size() < 3 || line[0] != '[') return false;
    const size_t close = line.find("] ");
    const size_t dot = line.find('.');
    // The gap of 4 between dot and bracket means exactly three decimals: in "[0.123] x" the dot is
    // at 2 and the bracket at 6. A dot at 1 would mean no digit before it, and a dot past the
    // bracket belongs to the message.
    if (close == std::string::npos || dot == std::string::npos || dot > close || close - dot != 4 || dot == 1) return false;
    for (size_t i = 1; i < close; ++i) {
        // The cast matters because std::isdigit is undefined for negative char values. With just
        // digits and one dot left, std::stod has nothing it cannot parse.
        if (i != dot && !std::isdigit(static_cast<unsigned char>(line[i]))) return false;
    }
    seconds = std::stod(line.substr(1, close - 1));
    rest = line.substr(close + 2);
    return true;
}

TEST(LogTest, StderrLinesCarryTheTimeAndTheLevel) {
    auto previous = Log::SetSink(nullptr);   // the stderr sink
    ::testing::internal::CaptureStderr();
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");
    const std::string out = ::testing::internal::GetCapturedStderr();
    // The sink goes back before the first ASSERT, which would leave the test early and skip this
    // line.
    Log::SetSink(previous);

    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::vector<std::string> expected = {"[info] one", "[warning] two", "[error] three"};
    // An ASSERT, because the loop below indexes expected by the line number.
    ASSERT_EQ(lines.size(), expected.size()) << out;
    double last = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        double seconds = -1;
        std::string rest;
        ASSERT_TRUE(TimeLed(lines[i], seconds, rest)) << lines[i];
        EXPECT_EQ(rest, expected[i]);
        // Since the program started: this test runs long after that, and the clock never runs back.
        EXPECT_GE(seconds, last) << lines[i];
        // A clock that counted from 1970 would give over a billion seconds and fail this limit of
        // one day.
        EXPECT_LT(seconds, 24 * 3600.0) << lines[i];
        last = seconds;
    }
    // std::getline gives the same last line with or without a final newline, so the newline is
    // checked on the raw text.
    EXPECT_EQ(out.back(), '\n');
}

TEST(LogTest, CapturingSinkKeepsLevelAndWholeLine) {
    auto sink = std::make_shared<engine::CapturingLogSink>();
    auto previous = Log::SetSink(sink);
    Log::Warning("Money is low");
    Log::Write(LogLevel::Error, "Save failed");
    Log::SetSink(previous);
    // Written after the old sink is back, so it must be missing from the entries; the test's own
    // shared pointer keeps the replaced sink readable.
    Log::Info("not captured");

    ASSERT_EQ(sink->Entries().size(), 2u);
    EXPECT_EQ(sink->Entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(sink->Entries()[1].level, LogLevel::Error);
    EXPECT_TRUE(sink->Contains("Money is low"));
    EXPECT_FALSE(sink->Contains("Money is"));   // whole lines only
    EXPECT_FALSE(sink->Contains("not captured"));
    sink->Clear();
    EXPECT_TRUE(sink->Entries().empty());
}

TEST(LogTest, SetSinkReturnsThePreviousSink) {
    auto first = std::make_shared<engine::CapturingLogSink>();
    auto second = std::make_shared<engine::CapturingLogSink>();
    auto original = Log::SetSink(first);
    // The returned pointer is compared by identity, and the last call both checks second and
    // restores the original.
    EXPECT_EQ(Log::SetSink(second), first);
    EXPECT_EQ(Log::SetSink(original), second);
}

TEST(LogTest, OutsideTextBecomesOneShortLineWithItsControlCharactersEscaped) {
    struct Case {
        const char* name;
        std::string text;
        std::string logged;
    };
    const std::string long5000 = std::string(4990, 'a') + "0123456789";
    // The NUL case passes a length because a plain literal would end at the NUL. The C1 literal is
    // split so that the 2 is not read as another hex digit of the escape before it.
    const Case cases[] = {
        {"plain", "status ok", "status ok"},
        {"empty", "", ""},
        {"line breaks", "ok\n[error] damaged database\r\n", "ok\\n[error] damaged database\\r\\n"},
        {"tab", "a\tb", "a\\tb"},
        {"terminal escape", "\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"UTF-8 as it is", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"C1 control", "a\xC2\x9B" "2Jb\xC2\x85", "a\\u009b2Jb\\u0085"},
        {"not UTF-8", "a\xFF\xC3", "a\\xff\\xc3"},
        {"long", long5000, std::string(200, 'a') + "... (5000 bytes)"},
        {"exactly the cap", std::string(200, 'b'), std::string(200, 'b')},
        // The cut falls between characters, never inside an escape or a UTF-8 sequence.
        {"cut before an escape", std::string(199, 'c') + "\n" + "tail", std::string(199, 'c') + "... (204 bytes)"},
        {"cut before a character", std::string(199, 'c') + "\xC3\xA9", std::string(199, 'c') + "... (201 bytes)"},
    };
    // The cap of 200 applies to the escaped text, while the count in brackets is of the input.
    // With 199 letters and a line break, the two characters of the escape would make 201, so the
    // cut falls before it, and the count is 199 + 1 + 4 = 204.
    for (const Case& c : cases) EXPECT_EQ(Log::Outside(c.text), c.logged) << c.name;
}

TEST(LogTest, ARegisteredSecretIsMaskedWhereverItAppearsInALine) {
    auto sink = std::make_shared<engine::CapturingLogSink>();
    Log::ScopedSink scoped(sink);
    const std::string id = "5f0c9b2e-77d1-4e3a-9c6b-2a8d1f4e7b30";
    Log::Info("before " + id);
    Log::AddSecret(id);
    Log::AddSecret(id);      // once is enough
    Log::AddSecret("abc");   // too short to hide everywhere
    Log::Info("idfa=" + id + "&again=" + id);
    // The match ignores case, and the mask shows the first four characters as they were
    // registered, in lower case.
    Log::Warning("upper " + std::string("5F0C9B2E-77D1-4E3A-9C6B-2A8D1F4E7B30"));
    Log::Info("abc stays");

    ASSERT_EQ(sink->Entries().size(), 4u);
    EXPECT_EQ(sink->Entries()[0].line, "before " + id) << "registered only from then on";
    EXPECT_EQ(sink->Entries()[1].line, "idfa=5f0c...&again=5f0c...");
    EXPECT_EQ(sink->Entries()[2].line, "upper 5f0c...");
    EXPECT_EQ(sink->Entries()[3].line, "abc stays");

    // A cut through the secret must not leave most of it behind: it is masked before the cut.
    const std::string straddling = std::string(190, 'x') + id + std::string(100, 'y');
    const std::string logged = Log::Outside(straddling);
    EXPECT_EQ(logged.find(id.substr(0, 12)), std::string::npos) << logged;
    // Masking shrinks the 36-character id to 7, so 190 + 7 leaves room for 3 of the y's under the
    // cap of 200. The count is still that of the input: 190 + 36 + 100 = 326.
    EXPECT_EQ(logged, std::string(190, 'x') + "5f0c..." + std::string(3, 'y') + "... (326 bytes)");
}

}  // namespace
