/*
 * Turns coloured runs into one surface in three steps: Font sets the single open face to the asked
 * size, LayOut breaks the runs into lines of pieces, and Render rasterises the pieces and copies
 * them into the target. Measuring and rasterising share that face, so no other size may be asked
 * for between them. SDL_ttf is reached through ttf_, which is null until Open sets it. Open and
 * Close pair its init and quit, and a move hands that pairing over.
 */
#include "platform/TextLayout.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "engine/services/Log.h"
#include "platform/SdlColor.h"
#include "platform/TextureAtlas.h"
#include "platform/TtfLibrary.h"

namespace platform {

using engine::TextRun;

std::string TextLayout::FindSystemFont() {
    // Bold reads better at phone sizes; the regular face is the fallback.
    static const char* const kCandidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    };
    // Directory order counts before weight: a regular face in the first directory beats a bold one
    // in the second. The error_code overload makes a path that cannot be examined count as absent
    // instead of throwing.
    for (const char* path : kCandidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return "";
}

TextLayout::TextLayout(const std::string& fontPath, Opening opening)
    : fontPath_(fontPath.empty() ? FindSystemFont() : fontPath) {
    if (fontPath_.empty()) {
        throw std::runtime_error(
            "no font found: install fonts-dejavu-core (DejaVuSans.ttf) or give a font path");
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fontPath_, ec)) throw std::runtime_error("font not found: " + fontPath_);
    if (opening == Opening::Now) Open();
}

void TextLayout::Open() {
    ttf_ = &TtfLibrary::Get();
    if (ttf_->init() != 0) throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    // Set before Font is called, which would otherwise take its first-use branch and call Open
    // again. It also tells Close that there is an init to undo.
    ttfStarted_ = true;
    // Fail at startup, not at the first label, when the font file is not a font.
    if (!Font(16, 0)) {
        // Copied before Close, whose library calls could replace the message. Close is called by
        // hand because a constructor that throws does not run its destructor.
        const std::string error = TTF_GetError();
        Close();
        throw std::runtime_error("font could not be opened: " + fontPath_ + ": " + error);
    }
}

void TextLayout::Close() {
    // The font goes before quit, as SDL_ttf requires. Resetting the fields makes a second Close do
    // nothing, and a layout that was not opened passes both tests without touching the null ttf_.
    if (font_) ttf_->closeFont(font_);
    if (ttfStarted_) ttf_->quit();
    font_ = nullptr;
    fontSize_ = 0;
    ttfStarted_ = false;
    sizes_.clear();
}

TextLayout::~TextLayout() { Close(); }

TextLayout& TextLayout::operator=(TextLayout&& other) noexcept {
    if (this != &other) {
        Close();
        fontPath_ = std::move(other.fontPath_);
        ttf_ = other.ttf_;
        // Exchanged, not copied, so that init is matched by one quit and the font has one owner;
        // the other's destructor then finds nothing to close.
        ttfStarted_ = std::exchange(other.ttfStarted_, false);
        openFailed_ = other.openFailed_;
        font_ = std::exchange(other.font_, nullptr);
        fontSize_ = std::exchange(other.fontSize_, 0);
        sizes_ = std::move(other.sizes_);
        other.sizes_.clear();
    }
    return *this;
}

// One face serves every size: each open font holds its own copy of the font's tables (FreeType's
// and HarfBuzz's), which is most of what text costs in memory.
TTF_Font* TextLayout::Font(int pixelSize, std::uint64_t frame) {
    if (!ttfStarted_) {
        // Opened on first use: tried once, and a failure logged once.
        if (openFailed_) return nullptr;
        // Open leaves the font at 16 pixels, so a first request for 24 goes on to the resize
        // below.
        try {
            Open();
        } catch (const std::exception& e) {
            openFailed_ = true;
            engine::Log::Error(std::string("labels are not drawn: ") + e.what());
            return nullptr;
        }
    }
    if (!font_) {
        font_ = ttf_->openFont(fontPath_.c_str(), pixelSize);
        if (!font_) return nullptr;
        fontSize_ = pixelSize;
    } else if (fontSize_ != pixelSize) {
        // On failure fontSize_ keeps the last size that was set, so the next call for this size
        // tries again.
        if (ttf_->setFontSize(font_, pixelSize) != 0) return nullptr;
        fontSize_ = pixelSize;
    }
    sizes_[pixelSize] = frame;
    return font_;
}

void TextLayout::Evict(std::uint64_t limit) {
    std::erase_if(sizes_, [limit](const auto& size) { return size.second < limit; });
}

// A word may span runs ("$12" + "k"); it breaks only at spaces and "\n". A word wider than the
// line gets a line of its own.
std::vector<TextLayout::Line> TextLayout::LayOut(TTF_Font* font, const std::vector<TextRun>& runs, int wrapWidth,
                                                 float alpha) const {
    auto measure = [font, sizeUtf8 = ttf_->sizeUtf8](const std::string& s) {
        int w = 0, h = 0;
        if (!s.empty()) sizeUtf8(font, s.c_str(), &w, &h);
        return w;
    };
    std::vector<Line> lines(1);
    int lineWidth = 0;
    std::vector<Piece> word;
    std::string spaces;
    bool lineHasWord = false;

    auto flushWord = [&]() {
        if (word.empty()) return;
        int wordWidth = 0;
        for (const Piece& p : word) wordWidth += measure(p.text);
        const int spaceWidth = measure(spaces);
        // With wrapWidth 100, a line at 70, a space of 5 and a word of 30 make 105, so the word
        // starts a new line and the pending space is dropped. lineHasWord keeps an over-wide first
        // word from leaving an empty line above it.
        if (wrapWidth > 0 && lineHasWord && lineWidth + spaceWidth + wordWidth > wrapWidth) {
            lines.emplace_back();
            lineWidth = 0;
            spaces.clear();
        }
        Line& line = lines.back();
        if (!spaces.empty()) {
            // Spaces take the colour of the word after them. Spaces before a newline or at the end
            // of the text have no such word and are dropped.
            line.pieces.push_back(Piece{spaces, word.front().color});
            lineWidth += measure(spaces);
        }
        for (Piece& p : word) line.pieces.push_back(std::move(p));
        lineWidth += wordWidth;
        lineHasWord = true;
        word.clear();
        spaces.clear();
    };

    for (const TextRun& run : runs) {
        SDL_Color color = ToSdl(run.color);
        color.a = ToByte(run.color.a / alpha);
        // Bytes of a multi-byte UTF-8 character are 0x80 or above and match no separator, and a
        // run has one colour, so going byte by byte does not split a character between pieces.
        for (char c : run.text) {
            if (c == '\n') {
                flushWord();
                // Each newline adds a line even when nothing stands on it, so "a\n\nb" gives three
                // lines.
                lines.emplace_back();
                lineWidth = 0;
                lineHasWord = false;
                spaces.clear();
            } else if (c == ' ' || c == '\t') {
                flushWord();
                spaces += ' ';
            } else {
                if (word.empty() || std::memcmp(&word.back().color, &color, sizeof color) != 0) {
                    word.push_back(Piece{std::string(), color});
                }
                word.back().text += c;
            }
        }
    }
    flushWord();

    // Neighbouring pieces of one colour are drawn in one go (kerning across them, fewer blits).
    for (Line& line : lines) {
        std::vector<Piece> merged;
        for (Piece& p : line.pieces) {
            if (!merged.empty() && std::memcmp(&merged.back().color, &p.color, sizeof p.color) == 0) {
                merged.back().text += p.text;
            } else {
                merged.push_back(std::move(p));
            }
        }
        line.pieces = std::move(merged);
    }
    return lines;
}

SDL_Surface* TextLayout::Render(const std::vector<TextRun>& runs, int pixelSize, int wrapWidth, engine::HAlign align,
                                float alpha, std::uint64_t frame) {
    TTF_Font* font = Font(pixelSize, frame);
    if (!font) return nullptr;
    std::vector<Line> lines = LayOut(font, runs, wrapWidth, alpha);

    struct Rendered {
        SDL_Surface* surface;
        int x;
    };
    std::vector<std::vector<Rendered>> rendered(lines.size());
    std::vector<int> lineWidths(lines.size(), 0);
    bool visible = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int x = 0;
        for (const Piece& piece : lines[i].pieces) {
            SDL_Color opaque = piece.color;
            opaque.a = 255;
            SDL_Surface* s = ttf_->renderUtf8Blended(font, piece.text.c_str(), opaque);
            if (!s) continue;
            if (piece.color.a < 255) {
                // Translucent runs: scale the glyph coverage ourselves.
                SDL_LockSurface(s);
                for (int y = 0; y < s->h; ++y) {
                    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
                    for (int px = 0; px < s->w; ++px) {
                        // Coverage 200 at alpha 128 becomes 200 * 128 / 255 = 100. The colour bits
                        // stay as they are, since the alpha is not premultiplied.
                        Uint32 a = (row[px] >> 24) * piece.color.a / 255;
                        row[px] = (row[px] & 0x00FFFFFFu) | (a << 24);
                    }
                }
                SDL_UnlockSurface(s);
            }
            rendered[i].push_back(Rendered{s, x});
            x += s->w;
            visible = visible || piece.text.find_first_not_of(' ') != std::string::npos;
        }
        lineWidths[i] = x;
    }

    const int lineSkip = ttf_->fontLineSkip(font);
    const int fontHeight = ttf_->fontHeight(font);
    const int maxSide = TextureAtlas::kMaxTextureSide;
    // LayOut returns at least one line, so there is a maximum even for empty runs.
    int maxWidth = *std::max_element(lineWidths.begin(), lineWidths.end());
    const int width = std::min(maxWidth, maxSide);
    // Three lines with a skip of 24 and a font height of 22 need 2 * 24 + 22 = 70 pixels; what
    // lies past maxSide is cut off by the blit.
    const int height = std::min(static_cast<int>(lines.size() - 1) * lineSkip + fontHeight, maxSide);

    SDL_Surface* target = nullptr;
    if (visible && width > 0 && height > 0) {
        target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (target) {
            SDL_FillRect(target, nullptr, 0);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                int offset = 0;
                // Lines align within the widest line, not within wrapWidth: a line of 60 under a
                // widest of 100 moves by 20 when centred and by 40 when set right.
                if (align == engine::HAlign::Center) offset = (maxWidth - lineWidths[i]) / 2;
                if (align == engine::HAlign::Right) offset = maxWidth - lineWidths[i];
                for (const Rendered& piece : rendered[i]) {
                    // Copy, not blend: blending onto transparent pixels would darken glyph edges.
                    SDL_SetSurfaceBlendMode(piece.surface, SDL_BLENDMODE_NONE);
                    SDL_Rect dst{offset + piece.x, static_cast<int>(i) * lineSkip, piece.surface->w,
                                 piece.surface->h};
                    SDL_BlitSurface(piece.surface, nullptr, target, &dst);
                }
            }
        }
    }
    // Runs even when no target was made, since the piece surfaces are owned here.
    for (auto& line : rendered) {
        for (Rendered& piece : line) SDL_FreeSurface(piece.surface);
    }
    return target;
}

}  // namespace platform
