#include "platform/TtfTextMeasure.h"

#include <stdexcept>

#include "platform/TextLayout.h"
#include "platform/TtfLibrary.h"

namespace platform {

TtfTextMeasure::TtfTextMeasure(const std::string& fontPath) {
    const std::string path = fontPath.empty() ? TextLayout::FindSystemFont() : fontPath;
    if (path.empty()) throw std::runtime_error("no font found to measure labels with");
    ttf_ = &TtfLibrary::Get();
    if (ttf_->init() != 0) throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    font_ = ttf_->openFont(path.c_str(), ReferenceSize);
    if (!font_) {
        const std::string error = TTF_GetError();
        ttf_->quit();
        throw std::runtime_error("font could not be opened: " + path + ": " + error);
    }
    // Unhinted outlines scale with the size; the hinted ones drawn differ by a pixel or so.
    ttf_->setFontHinting(font_, TTF_HINTING_NONE);
    // Advances alone: the desktop's SDL2_ttf kerns through HarfBuzz, the browser's through
    // FreeType's own table, and a label must be laid out alike in both.
    ttf_->setFontKerning(font_, 0);
    height_ = static_cast<float>(ttf_->fontHeight(font_));
    lineSkip_ = static_cast<float>(ttf_->fontLineSkip(font_));
}

TtfTextMeasure::~TtfTextMeasure() {
    ttf_->closeFont(font_);
    ttf_->quit();
}

float TtfTextMeasure::Width(std::string_view text, float size) const {
    if (text.empty()) return 0;
    line_.assign(text);
    int w = 0, h = 0;
    if (ttf_->sizeUtf8(font_, line_.c_str(), &w, &h) != 0) return TextMeasure::Width(text, size);
    return static_cast<float>(w) * size / ReferenceSize;
}

float TtfTextMeasure::Height(float size) const { return height_ * size / ReferenceSize; }

float TtfTextMeasure::LineSkip(float size) const { return lineSkip_ * size / ReferenceSize; }

}  // namespace platform
