// A label fits its box: as many lines as the box holds at the label's size, shrunk down to its
// least size, then cut with an ellipsis; the runs drawn carry the line breaks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"
#include "engine/ui/TextMeasure.h"
#include "SceneServices.h"

namespace {

// Every code point one em wide, lines one em tall and apart: widths are easy to reckon.
class EmMeasure final : public engine::TextMeasure {
public:
    float Width(std::string_view text, float size) const override {
        float n = 0;
        // UTF-8 continuation bytes have 10 as their top two bits and are skipped, so the three
        // bytes of an ellipsis count as one em.
        for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n * size;
    }
    float Height(float size) const override { return size; }
    // With the skip equal to the height, n lines stand n times the size tall: a box 20 high holds
    // two lines at size 10.
    float LineSkip(float size) const override { return size; }
};

std::string Shown(const engine::TextFit::Result& r) {
    std::string s;
    for (const auto& run : r.runs) s += run.text;
    return s;
}

TEST(UiTextFitTest, ShrinksWrapsOrCutsToTheBox) {
    struct Case {
        const char* name;
        const char* text;
        // The label's own size and the least it may shrink to; when the two are equal, the text
        // can only wrap or be cut.
        float size, least;
        engine::Vector2 box;
        const char* shown;
        float fitted;
        bool cut;
    };
    // The number of lines comes from the label's own size: at 80 / 11 = 7.27 two lines would fit a
    // box 15 high, yet at size 10 only one does, so the text stays on one line. The price needs 56
    // / 7 = 8. At the least size of 5, a width of 30 holds six characters: five of the amount and
    // the ellipsis.
    const std::vector<Case> cases = {
        {"fits as it is", "$4", 10, 5, {40, 12}, "$4", 10, false},
        {"a price shrinks on its line", "$15,964", 10, 5, {56, 12}, "$15,964", 8, false},
        {"a one-line box never wraps", "29 min 35 s", 10, 5, {80, 15}, "29 min 35 s", 80.0f / 11, false},
        {"a two-line box wraps first", "Speed x2", 10, 5, {60, 20}, "Speed\nx2", 10, false},
        {"past the least size: an ellipsis", "$340,282,346", 10, 5, {30, 12}, "$340,\xE2\x80\xA6", 5, true},
        {"the last line that fits ends in an ellipsis", "aa bb cc dd", 10, 10, {25, 20}, "aa\nb\xE2\x80\xA6", 10, true},
        {"a box without width takes the text as it is", "anything", 10, 5, {0, 0}, "anything", 10, false},
    };
    const EmMeasure measure;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::TextRun> runs;
        engine::Text::Parse(c.text, {1, 1, 1, 1}, false, runs);
        engine::TextFit::Result r;
        engine::TextFit::Fit(runs, c.size, c.least, c.box, measure, r);
        EXPECT_EQ(Shown(r), c.shown);
        // The size may miss the exact quotient by 1.1 % of the label's size, 0.11 at size 10.
        EXPECT_NEAR(r.fontSize, c.fitted, c.size * 0.011f);
        EXPECT_EQ(r.ellipsised, c.cut);
        // The box without width is left out, as its text keeps its full 80 units and cannot lie
        // within it.
        if (c.box.x > 0) {
            EXPECT_LE(r.extent.x, c.box.x + 0.01f);
            EXPECT_LE(r.extent.y, c.box.y + 0.01f);
        }
    }
}

TEST(UiTextFitTest, ColoursSurviveTheLineBreaksAndTheCut) {
    std::vector<engine::TextRun> runs;
    engine::Text::Parse("<color=red>ab</color> cd ef", {1, 1, 1, 1}, true, runs);
    engine::TextFit::Result r;
    // Eight characters need 80 units and the box has 60, but its height holds two lines. The break
    // replaces the space before ef, inside the second run, so there are still two runs.
    engine::TextFit::Fit(runs, 10, 10, {60, 20}, EmMeasure(), r);
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_EQ(r.runs[0].text, "ab");
    EXPECT_EQ(r.runs[0].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(r.runs[1].text, " cd\nef");
}

// A label fits by the measure installed, and fits again when its text changes.
TEST(UiTextFitTest, TheLabelFitsByTheInstalledMeasureAndAgainForANewText) {
    enginetest::SceneServices services;
    engine::ServiceSlot<engine::TextMeasure>::Scoped measure(std::make_shared<EmMeasure>());
    engine::Scene& scene = services.NewScene();
    engine::GameObject& o = scene.CreateObject("Label");
    o.transform().sizeDelta = {100, 20};
    auto& text = o.AddComponent<engine::Text>();
    text.fontSize = 20;
    text.SetText("12345");
    // Five characters of 20 fill the 100 exactly, and an exact fit needs no shrinking.
    EXPECT_FLOAT_EQ(text.Fitted({100, 20}).fontSize, 20);
    text.SetText("1234567890");
    // The box is the same as before, so only the new text can bring about the new size, 100 / 10 =
    // 10.
    const engine::TextFit::Result& fit = text.Fitted({100, 20});
    EXPECT_NEAR(fit.fontSize, 10, 0.2f);
    EXPECT_FALSE(fit.ellipsised);
}

}  // namespace
