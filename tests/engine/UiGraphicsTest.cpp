/*
 * Pins down how pictures and labels treat their own data, with no scene or renderer involved: the
 * clamping of a fill amount, the splitting of marked-up text into coloured runs, and the parts of
 * an anchor. Text::Parse is tested directly as a function from text, colour and flag to runs. A
 * Text object is then checked to keep its runs in step when those three inputs change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

TEST(ImageTest, FillAmountIsKeptWithinZeroAndOne) {
    struct Case {
        float in, out;
    };
    const Case cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1},
                          {std::numeric_limits<float>::infinity(), 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    // One image serves all the cases. NaN compares false with everything, so a plain clamp could
    // let it through; it comes right after a stored 1, so simply ignoring it would not give the
    // expected 0 either.
    Image image;
    for (const Case& c : cases) {
        image.SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.out) << "in " << c.in;
    }
}

TEST(ImageTest, AddingPastFullStaysFull) {
    // The way the game pours: add a step each frame and test for >= 1.
    Image image;
    image.SetFillAmount(0);
    // 250 steps of 0.005 would make 1.25, so the limit is reached after about 200 and the rest
    // push against it. The comparison below is exact because a value just under 1 would fail the
    // game's test.
    for (int i = 0; i < 250; ++i) image.SetFillAmount(image.fillAmount() + 0.005f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
}

struct RunCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string text;
    // The label's own colour, used outside the tags; its alpha also scales the tagged runs.
    Color base;
    bool rich;
    std::vector<TextRun> runs;
};

class RichTextTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RichTextTest, SplitsIntoColouredRuns) {
    const RunCase& c = GetParam();
    std::vector<TextRun> runs;
    Text::Parse(c.text, c.base, c.rich, runs);
    // Comparing whole vectors checks the number of runs too, so neighbours left unmerged or a
    // stray empty run would fail.
    EXPECT_EQ(runs, c.runs);
}

// Closing a tag returns to the enclosing colour, not to the base: the nested case goes red, blue,
// red, white. A tag's colour replaces the label's, but the alphas multiply, so opaque red on a
// label at 0.5 comes out at 0.5. In the hex form with alpha, 80 is 128 of 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        RunCase{"Plain", "Level 3", kWhite, true, {{"Level 3", kWhite}}},
        RunCase{"Hex", "a<color=#FF0000>b</color>c", kWhite, true, {{"a", kWhite}, {"b", kRed}, {"c", kWhite}}},
        RunCase{"HexWithAlpha", "<color=#0000ff80>x</color>", kWhite, true, {{"x", {0, 0, 1, 128.0f / 255}}}},
        RunCase{"Name", "<color=red>x</color>", kWhite, true, {{"x", kRed}}},
        RunCase{"QuotedNameAnyCase", "<COLOR=\"Blue\">x</color>", kWhite, true, {{"x", kBlue}}},
        RunCase{"Nested", "<color=red>a<color=blue>b</color>c</color>d", kWhite, true,
                {{"a", kRed}, {"b", kBlue}, {"c", kRed}, {"d", kWhite}}},
        RunCase{"UnclosedRunsToTheEnd", "ok <color=red>fail", kWhite, true, {{"ok ", kWhite}, {"fail", kRed}}},
        RunCase{"BadColourShownAsWritten", "<color=#GG0000>x", kWhite, true, {{"<color=#GG0000>x", kWhite}}},
        RunCase{"StrayCloseShownAsWritten", "a</color>b", kWhite, true, {{"a</color>b", kWhite}}},
        RunCase{"UnfinishedTag", "a<b", kWhite, true, {{"a<b", kWhite}}},
        RunCase{"StyleTagsDropped", "<b>big</b> <size=50>x</size>", kWhite, true, {{"big x", kWhite}}},
        RunCase{"SameColourRunsMerge", "<color=white>a</color>b", kWhite, true, {{"ab", kWhite}}},
        RunCase{"TagAlphaFadesWithTheLabel", "<color=red>x</color>", {1, 1, 1, 0.5f}, true, {{"x", {1, 0, 0, 0.5f}}}},
        RunCase{"RichTextOff", "<color=red>x</color>", kWhite, false, {{"<color=red>x</color>", kWhite}}},
        RunCase{"Empty", "", kWhite, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextTest, RunsFollowChangesOfTextColourAndRichText) {
    Text text;
    text.SetText("<color=red>$5</color> left");
    ASSERT_EQ(text.runs(), (std::vector<TextRun>{{"$5", kRed}, {" left", kWhite}}));
    // The text stays the same, so the colour alone has to bring the runs up to date. The tagged
    // run keeps its red.
    text.SetColor(kBlue);
    EXPECT_EQ(text.runs(), (std::vector<TextRun>{{"$5", kRed}, {" left", kBlue}}));
    text.SetText("MAX");
    EXPECT_EQ(text.runs(), (std::vector<TextRun>{{"MAX", kBlue}}));
    text.SetText("<color=red>x</color>");
    // Written directly and not through a setter, so the change has to be noticed when runs() is
    // called.
    text.richText = false;
    EXPECT_EQ(text.runs(), (std::vector<TextRun>{{"<color=red>x</color>", kBlue}}));
}

TEST(TextTest, AlignmentSplitsIntoHorizontalAndVertical) {
    struct Case {
        TextAnchor anchor;
        HAlign h;
        VAlign v;
    };
    const Case cases[] = {{TextAnchor::UpperLeft, HAlign::Left, VAlign::Top},
                          {TextAnchor::MiddleCenter, HAlign::Center, VAlign::Middle},
                          {TextAnchor::MiddleRight, HAlign::Right, VAlign::Middle},
                          {TextAnchor::LowerCenter, HAlign::Center, VAlign::Bottom}};
    Text text;
    for (const Case& c : cases) {
        text.alignment = c.anchor;
        EXPECT_EQ(text.hAlign(), c.h);
        EXPECT_EQ(text.vAlign(), c.v);
    }
}

TEST(TextTest, ParsesColourValues) {
    Color c;
    EXPECT_TRUE(Text::ParseColor("#00ff00", c));
    EXPECT_EQ(c, (Color{0, 1, 0, 1}));
    EXPECT_TRUE(Text::ParseColor("yellow", c));
    EXPECT_EQ(c, (Color{1, 1, 0, 1}));
    // The wrong lengths sit right beside the valid six and eight digits, and one value has the
    // right length but a digit that is not hexadecimal.
    for (const char* bad : {"", "#", "#12345", "#1234567", "#12345g", "chartreuse-ish"}) {
        EXPECT_FALSE(Text::ParseColor(bad, c)) << bad;
    }
}

}  // namespace
