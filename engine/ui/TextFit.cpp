/*
 * Breaks coloured runs into lines and looks for a font size at which they fit a box. Fit tries the
 * label's own size first, then searches between the minimum and that size, and as a last resort
 * lays the text out once more and cuts it with an ellipsis. Each attempt is a full layout by
 * LayOut, judged by line count, height and width from the TextMeasure. The chosen lines are
 * finally joined into runs with the line breaks inside them.
 */
#include "engine/ui/TextFit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/TextMeasure.h"

namespace engine {

namespace {

constexpr const char* Ellipsis = "\xE2\x80\xA6";
// Room for the rounding of sums of glyph widths.
constexpr float Slack = 0.01f;

// The same text twice: pieces carry the colours for drawing, plain is what gets measured. Any
// change must be made to both, or the measured width no longer matches what is drawn.
struct Line {
    std::vector<TextRun> pieces;
    std::string plain;
};

void Append(std::vector<TextRun>& pieces, std::string_view text, Color color) {
    if (text.empty()) return;
    if (!pieces.empty() && pieces.back().color == color) {
        pieces.back().text.append(text);
    } else {
        pieces.push_back({std::string(text), color});
    }
}

// Greedy word wrap, as the back end's: words break only at spaces and "\n"; the spaces at a wrap
// are dropped; a word wider than the line gets a line of its own.
std::vector<Line> LayOut(const std::vector<TextRun>& runs, float size, float wrap, const TextMeasure& measure) {
    // Starting with one line means the result is never empty, even for text of spaces alone.
    std::vector<Line> lines(1);
    std::vector<TextRun> word;
    std::string wordPlain, spaces;
    bool lineHasWord = false;
    auto flushWord = [&] {
        if (word.empty()) return;
        // The whole line is measured with the new word on it. If each code point is 6.2 wide, "aaa
        // bbb" takes 43.4, so at a wrap of 40 "bbb" moves to a new line. Without a word on the
        // line yet there is nothing to gain by breaking.
        if (wrap > 0 && lineHasWord && measure.Width(lines.back().plain + spaces + wordPlain, size) > wrap + Slack) {
            lines.emplace_back();
            spaces.clear();
        }
        Line& line = lines.back();
        // Spaces are held back until a word follows and take that word's colour. Spaces at the
        // start of a line of text are therefore kept, and those before a "\n" or at the end are
        // lost.
        Append(line.pieces, spaces, word.front().color);
        line.plain += spaces;
        for (const TextRun& piece : word) Append(line.pieces, piece.text, piece.color);
        line.plain += wordPlain;
        lineHasWord = true;
        word.clear();
        wordPlain.clear();
        spaces.clear();
    };
    for (const TextRun& run : runs) {
        // Going by bytes is fine for UTF-8, whose multi-byte sequences contain no ASCII values.
        // The word is collected across runs, so a colour change inside it gives no place to break.
        for (char c : run.text) {
            if (c == '\n') {
                flushWord();
                lines.emplace_back();
                lineHasWord = false;
                spaces.clear();
            } else if (c == ' ' || c == '\t') {
                flushWord();
                spaces += ' ';
            } else {
                Append(word, std::string_view(&c, 1), run.color);
                wordPlain += c;
            }
        }
    }
    flushWord();
    return lines;
}

float Widest(const std::vector<Line>& lines, float size, const TextMeasure& measure) {
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, measure.Width(line.plain, size));
    return widest;
}

float HeightOf(int lines, float size, const TextMeasure& measure) {
    return measure.Height(size) + static_cast<float>(lines - 1) * measure.LineSkip(size);
}

// The last code point of the line goes, from its last piece.
void PopCodePoint(Line& line) {
    while (!line.pieces.empty() && line.pieces.back().text.empty()) line.pieces.pop_back();
    if (line.pieces.empty()) return;
    std::string& text = line.pieces.back().text;
    // Walks back over continuation bytes (binary 10xxxxxx) to the lead byte, so a two-byte
    // character goes as a whole.
    std::size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // Needs the old size of text, so it has to run before text is cut.
    line.plain.resize(line.plain.size() - (text.size() - cut));
    text.resize(cut);
    if (text.empty()) line.pieces.pop_back();
}

void TrimSpaces(Line& line) {
    while (!line.plain.empty() && line.plain.back() == ' ') PopCodePoint(line);
}

// Cut short so that it and an ellipsis fit the width.
void CutWithEllipsis(Line& line, float width, float size, const TextMeasure& measure, Color fallback) {
    // Taken before cutting, which may remove every piece.
    const Color color = line.pieces.empty() ? fallback : line.pieces.front().color;
    TrimSpaces(line);
    // Stops at an empty line, so the ellipsis is added even where it is wider than the box itself.
    // With 6.2 per code point and a width of 40, "abcdefgh" is cut to "abcde" plus the ellipsis,
    // 37.2 wide.
    while (!line.plain.empty() && measure.Width(line.plain + Ellipsis, size) > width + Slack) {
        PopCodePoint(line);
        TrimSpaces(line);
    }
    Append(line.pieces, Ellipsis, line.pieces.empty() ? color : line.pieces.back().color);
    line.plain += Ellipsis;
}

}  // namespace

void TextFit::Fit(const std::vector<TextRun>& runs, float fontSize, float minSize, Vector2 box,
                  const TextMeasure& measure, Result& out) {
    out.fontSize = fontSize;
    out.ellipsised = false;
    // runs must not be out.runs, which is emptied here before runs is read.
    out.runs.clear();
    // Written as negated comparisons so that NaN also ends up here.
    if (runs.empty() || !(box.x > 0) || !(box.y > 0) || !(fontSize > 0)) {
        out.runs = runs;
        out.lines = runs.empty() ? 0 : 1;
        out.extent = {};
        return;
    }
    // std::clamp needs its lower bound not above its upper one, which the fontSize check above
    // ensures.
    minSize = std::clamp(minSize, 0.0f, fontSize);
    // The lines the box holds at the label's own size are the lines it gets at any size.
    const float spare = box.y - measure.Height(fontSize);
    // With a box 50 high and both height and line skip 23.4, 26.6 is spare and 1 + floor(1.14) = 2
    // lines fit. The small addend keeps rounding from losing a line when the box is an exact fit.
    const int maxLines = spare > 0 ? 1 + static_cast<int>(std::floor(spare / measure.LineSkip(fontSize) + 1e-4f)) : 1;
    auto fits = [&](float size, std::vector<Line>& lines) {
        lines = LayOut(runs, size, box.x, measure);
        const int n = static_cast<int>(lines.size());
        return n <= maxLines && HeightOf(n, size, measure) <= box.y + Slack && Widest(lines, size, measure) <= box.x + Slack;
    };

    std::vector<Line> lines;
    float size = fontSize;
    if (!fits(fontSize, lines)) {
        std::vector<Line> smallest;
        if (minSize > 0 && fits(minSize, smallest)) {
            // The largest size that fits, to a hundredth of the label's own.
            float lo = minSize, hi = fontSize;
            // Throughout, lo is a size that fitted, hi one that did not, and smallest holds the
            // layout made at lo. From 20 to 40 the gap is halved six times, until it is at most
            // 0.4.
            while (hi - lo > fontSize * 0.01f) {
                const float mid = (lo + hi) / 2;
                std::vector<Line> tried;
                if (fits(mid, tried)) {
                    lo = mid;
                    smallest = std::move(tried);
                } else {
                    hi = mid;
                }
            }
            size = lo;
            lines = std::move(smallest);
        } else {
            // Without a minimum the text is not shrunk at all, only cut at its full size.
            size = minSize > 0 ? minSize : fontSize;
            lines = LayOut(runs, size, box.x, measure);
            int keep = std::min(static_cast<int>(lines.size()), maxLines);
            while (keep > 1 && HeightOf(keep, size, measure) > box.y + Slack) --keep;
            const bool dropped = keep < static_cast<int>(lines.size());
            lines.resize(static_cast<std::size_t>(keep));
            for (int i = 0; i < keep; ++i) {
                Line& line = lines[static_cast<std::size_t>(i)];
                // The last kept line gets an ellipsis whenever lines after it were dropped, even
                // if it fits; other lines only when too wide, as with one long word.
                if ((dropped && i == keep - 1) || measure.Width(line.plain, size) > box.x + Slack) {
                    CutWithEllipsis(line, box.x, size, measure, runs.front().color);
                }
            }
            out.ellipsised = true;
        }
    }

    out.fontSize = size;
    out.lines = static_cast<int>(lines.size());
    out.extent = {Widest(lines, size, measure), HeightOf(out.lines, size, measure)};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            // A leading empty line has no piece to carry its break, so an empty run is made for
            // it. Otherwise the break joins the run before it.
            if (out.runs.empty()) out.runs.push_back({"", runs.front().color});
            out.runs.back().text += '\n';
        }
        for (const TextRun& piece : lines[i].pieces) Append(out.runs, piece.text, piece.color);
    }
}

}  // namespace engine
