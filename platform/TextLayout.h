#pragma once
#include <SDL2/SDL_pixels.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/TtfLibrary.h"

struct SDL_Surface;

namespace platform {

// Lays coloured text runs out in lines and renders them to a surface through SDL2_ttf, with one
// open font set to each pixel size as it is asked for. Needs no window, only the font file.
class TextLayout {
public:
    struct Piece {
        std::string text;
        SDL_Color color;
    };
    struct Line {
        std::vector<Piece> pieces;
    };

    // Now: SDL2_ttf is loaded and the font opened here. OnFirstUse: the file is only looked for;
    // the first Font call opens it (null when it is no font), unless a layout opened elsewhere is
    // moved in first.
    enum class Opening { Now, OnFirstUse };
    // The font is fontPath, or the system's DejaVu Sans when empty. Throws std::runtime_error
    // when there is no such file, or (opened now) it is not a font or SDL2_ttf cannot be loaded.
    explicit TextLayout(const std::string& fontPath, Opening opening = Opening::Now);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;
    // Takes the other's open font (the other is left closed); what holds a reference keeps it.
    TextLayout& operator=(TextLayout&& other) noexcept;

    const std::string& FontPath() const { return fontPath_; }
    // The font set to this size (opened when first asked for); null when it cannot be opened or
    // sized. The same font serves every size, so it holds this size only until the next call.
    TTF_Font* Font(int pixelSize, std::uint64_t frame);
    // Greedy word wrap over the runs (no wrapping when wrapWidth <= 0); run colours are taken
    // relative to alpha, the most opaque run's alpha, so a fading label keeps its layout.
    std::vector<Line> LayOut(TTF_Font* font, const std::vector<engine::TextRun>& runs, int wrapWidth,
                             float alpha) const;
    // The laid-out text as one ARGB surface the caller frees; null when nothing would show.
    SDL_Surface* Render(const std::vector<engine::TextRun>& runs, int pixelSize, int wrapWidth,
                        engine::HAlign align, float alpha, std::uint64_t frame);
    // Forgets the sizes last used before the frame limit.
    void Evict(std::uint64_t limit);
    // The sizes in use.
    std::size_t Fonts() const { return sizes_.size(); }

    // The first system font found among the DejaVu Sans faces, or "" if none is installed.
    static std::string FindSystemFont();

private:
    void Open();
    void Close();

    std::string fontPath_;
    const TtfLibrary::Calls* ttf_ = nullptr;
    bool ttfStarted_ = false;
    bool openFailed_ = false;   // opening on first use failed: not tried again
    TTF_Font* font_ = nullptr;
    int fontSize_ = 0;
    std::unordered_map<int, std::uint64_t> sizes_;   // pixel size -> frame last used
};

}  // namespace platform
