#pragma once
#include <memory>
#include <string_view>

namespace engine {

// How wide a line of text is and how tall its lines are, at a font size, in that size's units:
// what labels fit themselves to their rectangles with. The back end installs one that reads the
// font it draws with, for a headless run too, so the dump and the screen agree. This base is an
// estimate for runs without a font: every code point half an em wide and a bit, lines 1.17 em.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;

    // One line of UTF-8 text, no line breaks.
    virtual float Width(std::string_view text, float size) const;
    // From the top of the tallest glyph to the bottom of the lowest.
    virtual float Height(float size) const;
    // From one line's top to the next one's.
    virtual float LineSkip(float size) const;

    // The installed measure; the estimate when none is.
    static const TextMeasure& Current();
    // Installs a measure (null puts the estimate back) and returns the one it replaces.
    static std::shared_ptr<TextMeasure> Install(std::shared_ptr<TextMeasure> measure);
};

}  // namespace engine
