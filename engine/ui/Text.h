#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDumpFields.h"
#include "engine/ui/TextFit.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// A text label laid out in the object's rectangle: in as many lines as the rectangle holds at
// fontSize, shrunk down to minFontSize when it does not fit, and cut with an ellipsis when it does
// not fit even then (TextFit). With richText on, <color=#RRGGBB[AA]> and
// <color=name> tags (nested, closed by </color>) colour parts of the text; <b>, <i> and <size=N>
// are accepted and dropped (one font, one size per label). A tag that does not parse is shown as
// written, as is a </color> with nothing open.
class Text : public ComponentOf<Text, Graphic>, public IDumpFields {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    Color color() const { return color_; }
    void SetColor(Color color);

    float fontSize = 40;   // canvas units
    float minFontSize = 0;   // the least it shrinks to; 0: half of fontSize
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool raycastTarget = false;

    HAlign hAlign() const;
    VAlign vAlign() const;

    bool IsRaycastTarget() const override { return raycastTarget; }
    // Nothing for an empty or fully transparent label.
    void AppendDrawCommands(DrawTarget& target) const override;
    // "text", from the first label; with it, in canvas units, "textSize", the size drawn, and
    // "textExtent", the width and height of the lines drawn; "textShown" when those are cut short.
    void AddDumpFields(nlohmann::json& entry) const override;

    // The label laid out in a box of this size (own units), by the installed TextMeasure. Kept
    // until the text, the sizes, the box or the measure change.
    const TextFit::Result& Fitted(Vector2 box) const;

    // The coloured runs to draw. Parsed again only after the text, the colour or richText changed.
    const std::vector<TextRun>& runs() const;

    // A tag's colour is used as written, its alpha multiplied by the base colour's alpha so that
    // fading a label fades its coloured parts too. Adjacent runs of one colour are merged.
    static void Parse(std::string_view text, Color base, bool rich, std::vector<TextRun>& out);
    // "#RRGGBB", "#RRGGBBAA" or a colour name (red, white, black, green, yellow, ...).
    static bool ParseColor(std::string_view value, Color& out);

private:
    std::string text_;
    Color color_;
    mutable std::vector<TextRun> runs_;
    mutable bool dirty_ = true;
    mutable bool parsedRich_ = true;
    mutable TextFit::Result fit_;
    mutable bool fitValid_ = false;
    mutable Vector2 fitBox_;
    mutable float fitSize_ = 0, fitMin_ = 0;
    mutable const void* fitMeasure_ = nullptr;
};

}  // namespace engine
