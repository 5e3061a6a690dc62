#pragma once
#include <SDL2/SDL_pixels.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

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

    // Opens the font (fontPath, or the system's DejaVu Sans when empty). Throws std::runtime_error
    // when there is no font or the file is not one.
    explicit TextLayout(const std::string& fontPath);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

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
    std::string fontPath_;
    bool ttfStarted_ = false;
    TTF_Font* font_ = nullptr;
    int fontSize_ = 0;
    std::unordered_map<int, std::uint64_t> sizes_;   // pixel size -> frame last used
};

}  // namespace platform
