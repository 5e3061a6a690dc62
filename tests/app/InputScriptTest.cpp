/*
 * Feeds whole scripts as strings to InputScript::Parse and checks either the commands it yields or
 * the exact error text. Good scripts are read back through Commands(), whose entries share one set
 * of fields between kinds, so x1 and y1 hold a point for a click and y1 alone holds the amount for
 * a wheel. Errors are compared in full, from the given name and line number to the usage text, so
 * rewording a message means changing the tables here too. Further cases sit on either side of the
 * numeric limits for frames, clock steps and coordinates.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "engine/input/InputEvent.h"

using app::InputCommand;
using app::InputScript;

TEST(InputScript, ParsesEveryCommandAndSortsByFrame) {
    const std::string text =
        "# a comment line\n"
        "10 click 540 960\n"
        "2 tap Canvas/Floor/Stage1/Machine   # trailing comment\n"
        "\n"
        "5 drag 100 200 400 200 6\n"
        "7 focus lost\n"
        "8 pause on\n"
        "9 clock +3600.5\n"
        "11 click 1 2 ctrl\n"
        "12 click 1 2 shift\n"
        "13 hold 3 4 25\n"
        "14 move 5 6\n";
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(text, "in.txt", s, error)) << error;
    const auto& c = s.Commands();
    // Twelve lines less the comment and the blank one leave ten commands. This has to be an
    // ASSERT, since the fixed indexes below would run past a shorter list.
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c[0].kind, InputCommand::Kind::Tap);
    // The path ends before the blanks that lead up to the trailing comment.
    EXPECT_EQ(c[0].path, "Canvas/Floor/Stage1/Machine");
    EXPECT_EQ(c[1].kind, InputCommand::Kind::Drag);
    EXPECT_EQ(c[1].frames, 6);
    EXPECT_FLOAT_EQ(c[1].x2, 400);
    EXPECT_EQ(c[2].kind, InputCommand::Kind::Focus);
    // Focus and pause both store their word in the same flag: "lost" gives false here, and "on"
    // gives true in the next command.
    EXPECT_FALSE(c[2].on);
    EXPECT_TRUE(c[3].on);
    EXPECT_DOUBLE_EQ(c[4].seconds, 3600.5);
    EXPECT_EQ(c[5].kind, InputCommand::Kind::Click);
    EXPECT_EQ(c[5].frame, 10);
    EXPECT_EQ(c[5].line, 2);
    EXPECT_EQ(c[5].modifiers, 0u);
    EXPECT_EQ(c[6].modifiers, engine::InputEvent::Ctrl);
    EXPECT_EQ(c[7].modifiers, engine::InputEvent::Shift);
    EXPECT_EQ(c[8].kind, InputCommand::Kind::Hold);
    EXPECT_EQ(c[8].frames, 25);
    EXPECT_FLOAT_EQ(c[8].y1, 4);
    EXPECT_EQ(c[9].kind, InputCommand::Kind::Move);
    EXPECT_FLOAT_EQ(c[9].x1, 5);
}

TEST(InputScript, MalformedLinesAreNamed) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"x click 1 2\n", "in.txt:1: expected a frame number, got 'x'"},
        {"1 click 1\n", "in.txt:1: usage: FRAME click X Y [shift|ctrl]"},
        {"\n\n3 jump\n", "in.txt:3: unknown command 'jump'"},
        {"1 drag 0 0 1 1 0\n", "in.txt:1: usage: FRAME drag X1 Y1 X2 Y2 FRAMES (FRAMES >= 1)"},
        {"1 focus maybe\n", "in.txt:1: usage: FRAME focus lost|gained"},
        {"1 clock 60\n", "in.txt:1: usage: FRAME clock +SECONDS"},
        // Numbers the game cannot hold: a clock moved back, past the calendar, a point at infinity.
        {"1 clock +-3600\n", "in.txt:1: usage: FRAME clock +SECONDS"},
        {"1 clock +900000000000\n", "in.txt:1: usage: FRAME clock +SECONDS"},
        {"1 clock +inf\n", "in.txt:1: usage: FRAME clock +SECONDS"},
        {"1 click 1e39 5\n", "in.txt:1: usage: FRAME click X Y [shift|ctrl]"},
        {"1 click 5 -1e39\n", "in.txt:1: usage: FRAME click X Y [shift|ctrl]"},
        {"1 click +-5 5\n", "in.txt:1: usage: FRAME click X Y [shift|ctrl]"},
        {"1 drag 0 0 1e39 1 5\n", "in.txt:1: usage: FRAME drag X1 Y1 X2 Y2 FRAMES (FRAMES >= 1)"},
        {"-1 pause on\n", "in.txt:1: expected a frame number, got '-1'"},
        {"4\n", "in.txt:1: missing command after the frame number"},
        {"1 click 1 2 alt\n", "in.txt:1: usage: FRAME click X Y [shift|ctrl]"},
        {"1 click 1 2 shift ctrl\n", "in.txt:1: usage: FRAME click X Y [shift|ctrl]"},
        {"1 hold 1 2\n", "in.txt:1: usage: FRAME hold X Y FRAMES (FRAMES >= 1)"},
        {"1 hold 1 2 0\n", "in.txt:1: usage: FRAME hold X Y FRAMES (FRAMES >= 1)"},
        {"1 move 1\n", "in.txt:1: usage: FRAME move X Y"},
    };
    for (const auto& c : cases) {
        // A fresh script and error for each case, so a message left by the case before cannot pass
        // for this one's.
        InputScript s;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "in.txt", s, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(InputScript, NumbersUpToTheirLimitsAreAccepted) {
    // The clock may move on by up to the whole calendar; points may lie far off the canvas.
    InputScript s;
    std::string error;
    // A plus sign is required before a clock step, even for zero, and allowed before a coordinate.
    // The -3e38 still fits a float, unlike the -1e39 refused in the table above.
    ASSERT_TRUE(InputScript::Parse("1 clock +315537897599\n2 clock +0\n3 click +5 -3e38\n", "in.txt", s, error))
        << error;
    ASSERT_EQ(s.Commands().size(), 3u);
    EXPECT_DOUBLE_EQ(s.Commands()[0].seconds, 315537897599.0);
    EXPECT_DOUBLE_EQ(s.Commands()[1].seconds, 0.0);
    EXPECT_FLOAT_EQ(s.Commands()[2].x1, 5.0f);
    EXPECT_FLOAT_EQ(s.Commands()[2].y1, -3e38f);
}

// A replay without --frames steps every frame up to its last command, so a far-off frame number
// would keep it running for days (or for ever): past the limit a line is malformed.
TEST(InputScript, FrameNumbersEndAtTheLimit) {
    // The cases below spell the limit out in digits, so a changed constant stops the build here
    // until they and the document are changed with it.
    static_assert(InputScript::kLastFrame == 10'000'000, "docs/automation.md gives the limit");
    const std::string beyond = "in.txt:2: frame numbers go up to 10000000, not '";
    // An empty error means the line must be accepted. 9223372036854775807 is the largest signed
    // 64-bit number; the two larger ones after it do not fit that type and must still be reported
    // as past the limit, with their digits as written. A sign in front, plus or minus, makes it no
    // frame number at all.
    const std::pair<const char*, std::string> cases[] = {
        {"10000000 pause on\n", ""},
        {"0010000000 pause on\n", ""},   // the same number
        {"10000001 pause on\n", beyond + "10000001'"},
        {"100000000 pause on\n", beyond + "100000000'"},
        {"9223372036854775807 pause on\n", beyond + "9223372036854775807'"},
        {"9223372036854775808 pause on\n", beyond + "9223372036854775808'"},
        {"99999999999999999999999999 pause on\n", beyond + "99999999999999999999999999'"},
        {"-9223372036854775809 pause on\n", "in.txt:2: expected a frame number, got '-9223372036854775809'"},
        {"+5 pause on\n", "in.txt:2: expected a frame number, got '+5'"},
    };
    for (const auto& [line, expected] : cases) {
        InputScript s;
        std::string error;
        const bool ok = InputScript::Parse(std::string("0 focus lost\n") + line, "in.txt", s, error);
        EXPECT_EQ(ok, expected.empty()) << line << error;
        EXPECT_EQ(error, expected) << line;
        if (ok) {
            ASSERT_EQ(s.Commands().size(), 2u) << line;
            // Frame 0 sorts first, so the case's own command is the second; both accepted
            // spellings give 10000000.
            EXPECT_EQ(s.Commands()[1].frame, InputScript::kLastFrame) << line;
        }
    }
}

TEST(InputScript, WheelAndKeyCommands) {
    InputScript s;
    std::string error;
    // Two keys share frame 4 and must keep their written order, PageDown before Home, so the sort
    // may not swap commands of equal frames. The lower-case "home" shows that the case of a key
    // name does not matter.
    ASSERT_TRUE(InputScript::Parse("3 wheel -240.5\n4 key PageDown\n4 key home\n5 key F11\n6 key Escape\n", "in.txt", s,
                                   error))
        << error;
    const auto& c = s.Commands();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].kind, InputCommand::Kind::Wheel);
    // The wheel's single amount goes into y1 with its sign and fraction.
    EXPECT_FLOAT_EQ(c[0].y1, -240.5f);
    EXPECT_EQ(c[1].kind, InputCommand::Kind::Key);
    EXPECT_EQ(c[1].key, engine::KeyCode::PageDown);
    EXPECT_EQ(c[2].key, engine::KeyCode::Home);
    EXPECT_EQ(c[3].key, engine::KeyCode::F11);
    EXPECT_EQ(c[4].key, engine::KeyCode::Escape);

    const std::string keyUsage = "usage: FRAME key NAME (Escape, PageUp, PageDown, Home, End, F11, F1, ?)";
    const std::pair<const char*, std::string> bad[] = {
        {"1 wheel\n", "in.txt:1: usage: FRAME wheel DY"},
        {"1 wheel up\n", "in.txt:1: usage: FRAME wheel DY"},
        {"1 wheel 1e39\n", "in.txt:1: usage: FRAME wheel DY"},
        {"1 wheel 5 5\n", "in.txt:1: usage: FRAME wheel DY"},
        {"\n2 key Space\n", "in.txt:2: " + keyUsage},
        {"1 key\n", "in.txt:1: " + keyUsage},
        {"1 key Page Down\n", "in.txt:1: " + keyUsage},
    };
    // The script and error of the good parse are reused here, so each failing parse has to replace
    // the previous message. "Page Down" fails because the blank makes two words of it where one
    // name is expected.
    for (const auto& [text, expected] : bad) {
        EXPECT_FALSE(InputScript::Parse(text, "in.txt", s, error)) << text;
        EXPECT_EQ(error, expected) << text;
    }
}
