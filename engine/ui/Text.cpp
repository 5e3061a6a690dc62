/*
 * Turns a label's string into coloured runs, fits them to a rectangle and hands the result to the
 * renderer or the dump. The setters only store a value and mark the runs stale; the work happens
 * on demand, when drawing or dumping calls Fitted, which calls runs, which calls Parse. Two caches
 * stand behind this, the parsed runs and the fit made from them, and a new parse makes the fit
 * stale too. Draw commands point into the cached fit instead of copying it.
 */
#include "engine/ui/Text.h"

#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawTarget.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

namespace {

// Folds case byte by byte. The casts matter because std::tolower is undefined for negative values,
// which a plain char may hold for UTF-8 bytes.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strips only a matching pair of quotes. A lone or mismatched quote stays in the value, which then
// fails to parse, so the tag is shown as written.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

// Checks the characters only, since the size itself is not used: "50%" and "+12" pass, while ""
// and "-" have no digit and fail.
bool IsNumber(std::string_view v) {
    if (v.empty()) return false;
    bool digit = false;
    for (char c : v) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (c != '.' && c != '+' && c != '-' && c != '%') {
            return false;
        }
    }
    return digit;
}

struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

// The names the phone engine's rich text knows.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"aqua", 0x00ffff}, {"black", 0x000000}, {"blue", 0x0000ff}, {"brown", 0xa52a2a},
    {"cyan", 0x00ffff}, {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080}, {"gray", 0x808080}, {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080}, {"olive", 0x808000},
    {"orange", 0xffa500}, {"purple", 0x800080}, {"red", 0xff0000}, {"silver", 0xc0c0c0},
    {"teal", 0x008080}, {"white", 0xffffff}, {"yellow", 0xffff00},
}};

float Channel(unsigned v) { return static_cast<float>(v) / 255.0f; }

}  // namespace

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void Text::SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    dirty_ = true;
}

// Both alignments rely on TextAnchor listing three columns per row, top row first. MiddleRight is
// 5: 5 % 3 = 2 gives Right and 5 / 3 = 1 gives Middle. Reordering the enum breaks both.
HAlign Text::hAlign() const {
    switch (static_cast<int>(alignment) % 3) {
        case 0: return HAlign::Left;
        case 2: return HAlign::Right;
        default: return HAlign::Center;
    }
}

VAlign Text::vAlign() const {
    switch (static_cast<int>(alignment) / 3) {
        case 0: return VAlign::Top;
        case 2: return VAlign::Bottom;
        default: return VAlign::Middle;
    }
}

const std::vector<TextRun>& Text::runs() const {
    // richText is a public field with no setter to mark the runs stale, so its value at the last
    // parse is compared instead.
    if (dirty_ || parsedRich_ != richText) {
        Parse(text_, color_, richText, runs_);
        dirty_ = false;
        parsedRich_ = richText;
        fitValid_ = false;
    }
    return runs_;
}

const TextFit::Result& Text::Fitted(Vector2 box) const {
    // Must come before the cache test below, because a new parse clears fitValid_.
    const auto& parsed = runs();
    const TextMeasure& measure = TextMeasure::Current();
    // The least size stays the label's own: a grown label that does not fit shrinks back as far as
    // it would have.
    const float least = minFontSize > 0 ? minFontSize : fontSize / 2;
    float scale = 1;
    // The nearest Canvas, on this object or above it, sets the scale. With fontSize 40,
    // minFontSize 0 and textScale 1.5 the fit starts at 60 and may shrink to 20.
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        if (const Canvas* c = o->GetComponent<Canvas>()) {
            scale = c->textScale;
            break;
        }
    }
    // A zero, negative or non-finite scale is ignored and the label keeps its own size.
    const float size = std::isfinite(scale) && scale > 0 ? fontSize * scale : fontSize;
    // Each input of the fit is part of the key except the runs, which runs() covers by clearing
    // fitValid_. The measure is compared by address.
    if (!fitValid_ || fitBox_.x != box.x || fitBox_.y != box.y || fitSize_ != size || fitMin_ != least ||
        fitMeasure_ != &measure) {
        TextFit::Fit(parsed, size, least, box, measure, fit_);
        fitValid_ = true;
        fitBox_ = box;
        fitSize_ = size;
        fitMin_ = least;
        fitMeasure_ = &measure;
    }
    return fit_;
}

void Text::AppendDrawCommands(DrawTarget& target) const {
    if (text_.empty() || color_.a <= 0) return;
    // Text made of tags alone, such as "<b></b>", parses to no runs although the string is not
    // empty.
    if (runs().empty()) return;
    const TextFit::Result& fit = Fitted(target.Size());
    DrawCommand& cmd = target.Add();
    cmd.kind = DrawCommand::Kind::Text;
    cmd.color = color_;
    // Points into fit_, so the command holds good only until this label is fitted again.
    cmd.runs = &fit.runs;
    cmd.wrap = false;   // the fit has broken the lines
    cmd.fontSize = target.ToPixels(fit.fontSize);
    cmd.hAlign = hAlign();
    cmd.vAlign = vAlign();
}

void Text::AddDumpFields(nlohmann::json& entry) const {
    if (entry.contains("text")) return;
    entry["text"] = text_;
    const RectTransform& t = gameObject().transform();
    const Rect r = t.rect();
    // The fit is made in the label's own units, so the results are multiplied by the world scale
    // below; a size of 40 under a y scale of 0.5 is reported as 20. The absolute value keeps
    // mirrored objects from giving negative sizes.
    const TextFit::Result& fit = Fitted({r.width, r.height});
    // In canvas units, as "rect" is.
    const Vector3 scale = t.lossyScale();
    entry["textSize"] = fit.fontSize * std::fabs(scale.y);
    entry["textExtent"] = {fit.extent.x * std::fabs(scale.x), fit.extent.y * std::fabs(scale.y)};
    if (fit.ellipsised) {
        std::string shown;
        for (const TextRun& run : fit.runs) shown += run.text;
        entry["textShown"] = shown;
    }
}

// On failure out is left untouched.
bool Text::ParseColor(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 255, so the six-digit form is opaque. "#FF000080" gives 255, 0, 0, 128,
        // that is red with alpha of about 0.5.
        unsigned bytes[4] = {0, 0, 0, 255};
        // The length check above leaves only even lengths, so hex[i + 1] stays in range.
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            bytes[i / 2] = static_cast<unsigned>(hi * 16 + lo);
        }
        out = {Channel(bytes[0]), Channel(bytes[1]), Channel(bytes[2]), Channel(bytes[3])};
        return true;
    }
    for (const auto& named : kNamedColors) {
        if (EqualsIgnoreCase(value, named.name)) {
            out = {Channel((named.rgb >> 16) & 0xff), Channel((named.rgb >> 8) & 0xff), Channel(named.rgb & 0xff), 1};
            return true;
        }
    }
    return false;
}

// Scans once, with i as the read position and literalStart as the start of the text not yet
// emitted. "a<color=red>b</color>c" gives "a" in the base colour, "b" in red and "c" in the base
// colour again.
void Text::Parse(std::string_view text, Color base, bool rich, std::vector<TextRun>& out) {
    out.clear();
    auto emit = [&](std::string_view piece, Color c) {
        if (piece.empty()) return;
        // Merging here also rejoins text split by a dropped tag: "a<b>b</b>" becomes the single
        // run "ab".
        if (!out.empty() && out.back().color == c) {
            out.back().text.append(piece);
        } else {
            out.push_back({std::string(piece), c});
        }
    };
    if (!rich) {
        emit(text, base);
        return;
    }
    std::vector<Color> open;
    size_t literalStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i + 1);
        // With no '>' left, no later tag can close either, so the rest is emitted as plain text
        // after the loop.
        if (close == std::string_view::npos) break;
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        // None leaves the tag in the text; the other actions remove it, and Drop has no further
        // effect.
        enum class Action { None, Push, Pop, Drop } action = Action::None;
        Color pushed;
        if (StartsWithIgnoreCase(tag, "color=")) {
            if (ParseColor(Unquote(tag.substr(6)), pushed)) {
                // Only the base alpha is multiplied in, not that of an enclosing tag: a base alpha
                // of 0.5 and a tag alpha of 0.5 give 0.25.
                pushed.a *= base.a;
                action = Action::Push;
            }
        } else if (EqualsIgnoreCase(tag, "/color")) {
            if (!open.empty()) action = Action::Pop;
        } else if (EqualsIgnoreCase(tag, "b") || EqualsIgnoreCase(tag, "/b") || EqualsIgnoreCase(tag, "i") ||
                   EqualsIgnoreCase(tag, "/i") || EqualsIgnoreCase(tag, "/size")) {
            action = Action::Drop;
        } else if (StartsWithIgnoreCase(tag, "size=") && IsNumber(Unquote(tag.substr(5)))) {
            action = Action::Drop;
        }
        if (action == Action::None) {
            // Steps past the '<' alone, not the whole tag, so a real tag inside is still found:
            // "a<<b>" shows "a<" and drops the <b>.
            ++i;   // not a tag we know: shown as written
            continue;
        }
        // The text before the tag has to go out before the stack changes, as it belongs to the
        // colour in force until then.
        emit(text.substr(literalStart, i - literalStart), open.empty() ? base : open.back());
        if (action == Action::Push) open.push_back(pushed);
        if (action == Action::Pop) open.pop_back();
        i = close + 1;
        literalStart = i;
    }
    emit(text.substr(literalStart), open.empty() ? base : open.back());
}

}  // namespace engine
