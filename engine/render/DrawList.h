#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class StreamingTexture;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// A rectangle in window pixels, origin at the window's top-left, y down.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

enum class FillMethod { Simple, Horizontal, Vertical, Radial360 };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// One coloured piece of a text label (rich-text colour tags are split into runs).
struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// One thing to draw, already laid out in window pixels. Strings and textures belong to the
// scene's own components and are valid until the frame's Present returns.
struct DrawCommand {
    enum class Kind { Solid, Picture, Text, Texture };
    Kind kind = Kind::Solid;
    PixelRect rect;
    Color color;                  // tint for pictures, fill colour for solids, base colour of text
    std::string_view picture;     // Picture: asset name, e.g. "machine" for assets/machine.svg
    const StreamingTexture* texture = nullptr;   // Texture: stretched over rect, tinted by color
    // Partial fill (images and textures): Horizontal fills from the left, Vertical from the bottom,
    // Radial360 clockwise from the top.
    FillMethod fill = FillMethod::Simple;
    float fillAmount = 1.0f;
    // Text: runs drawn one after another, wrapped to rect.w unless wrap is off (a label that has
    // broken its lines itself), aligned inside rect.
    const std::vector<TextRun>* runs = nullptr;
    bool wrap = true;
    float fontSize = 16.0f;       // pixels
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool clipped = false;
    PixelRect clip;               // when clipped, nothing outside it is drawn
};

struct DrawList {
    Color clearColor{0, 0, 0, 1};
    // Where the letterboxed canvas lies in the window; outside it the back end draws clearColor.
    PixelRect canvas;
    std::vector<DrawCommand> commands;
    void Clear() { commands.clear(); }
};

}  // namespace engine
