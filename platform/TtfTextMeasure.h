#pragma once
#include <string>
#include <string_view>

#include "engine/ui/TextMeasure.h"
#include "platform/TtfLibrary.h"

namespace platform {

// Text measured with the font the labels are drawn with, through SDL2_ttf: needs no window, so a
// headless run fits its labels as the window draws them. The font is read at one large size, its
// outlines unhinted, and the figures scaled to the size asked for.
class TtfTextMeasure final : public engine::TextMeasure {
public:
    // fontPath "" finds the system's DejaVu Sans. Throws std::runtime_error without a usable font.
    explicit TtfTextMeasure(const std::string& fontPath);
    ~TtfTextMeasure() override;
    TtfTextMeasure(const TtfTextMeasure&) = delete;
    TtfTextMeasure& operator=(const TtfTextMeasure&) = delete;

    float Width(std::string_view text, float size) const override;
    float Height(float size) const override;
    float LineSkip(float size) const override;

private:
    static constexpr int ReferenceSize = 200;
    const TtfLibrary::Calls* ttf_ = nullptr;
    TTF_Font* font_ = nullptr;
    float height_ = 0, lineSkip_ = 0;   // at the reference size
    mutable std::string line_;
};

}  // namespace platform
