// Makes our own promotional clip for the game: cups riding a belt under the title, drawn with
// SDL's software renderer and encoded to MP4 (or WebM, for the browser build, when OUT ends in
// .webm). The build runs it; the services server plays it out.
//   promo_clip OUT.mp4|OUT.webm [WIDTHxHEIGHT] [SECONDS]
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>

#include "platform/ffmpeg/FfmpegVideoWriter.h"
#include "platform/TextLayout.h"

namespace {

// Draws a short animation frame by frame into a surface in memory and feeds the raw pixels to a
// video writer. main checks the arguments, opens the fonts, surface, renderer and writer, then
// loops over draw, present and write before finishing the file. DrawFrame works out each picture
// from the frame number alone, using Fill and Label, so no animation state passes between frames.
// This rate both turns frame numbers into seconds and sets the clip's speed in the writer.
constexpr int kFps = 24;

struct Rgb {
    Uint8 r, g, b;
};
constexpr Rgb kCream{246, 235, 221};
constexpr Rgb kEspresso{75, 46, 34};
constexpr Rgb kCaramel{201, 138, 75};
constexpr Rgb kMint{95, 181, 154};
constexpr Rgb kBackground{227, 209, 186};

void Fill(SDL_Renderer* r, Rgb c, int x, int y, int w, int h) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
    const SDL_Rect rect{x, y, w, h};
    SDL_RenderFillRect(r, &rect);
}

// centreX is the middle of the text and y its top edge. Text that cannot be rendered is left out
// of the frame without an error. Surface and texture live for this one call.
void Label(SDL_Renderer* r, TTF_Font* font, const char* text, Rgb c, int centreX, int y) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{c.r, c.g, c.b, 255});
    if (!s) return;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    const SDL_Rect dst{centreX - s->w / 2, y, s->w, s->h};
    SDL_RenderCopy(r, t, nullptr, &dst);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(s);
}

// Later shapes cover earlier ones, so the order matters: background, belt, rollers, cups, button,
// and the texts last. Sizes are fractions of w and h, so the layout scales with the clip.
void DrawFrame(SDL_Renderer* r, TTF_Font* title, TTF_Font* small, int w, int h, int frame) {
    const double t = static_cast<double>(frame) / kFps;
    Fill(r, kBackground, 0, 0, w, h);
    const int beltY = h * 62 / 100;
    const int beltH = h / 14;
    Fill(r, kEspresso, 0, beltY, w, beltH);
    // Rollers move with the belt.
    const int step = w / 12;
    // The pattern repeats after one step, so only the remainder counts. At width 640 step is 53:
    // frame 18 is 0.75 s, 79 pixels on, which leaves a shift of 26. The loop starts one step left
    // of the frame so that no gap opens at the edge.
    const int shift = static_cast<int>(t * step * 2) % step;
    for (int x = -step + shift; x < w; x += step) Fill(r, kCaramel, x, beltY + beltH / 3, step / 3, beltH / 3);
    // Cups: cream bodies, coffee rising as they ride.
    const int cupW = w / 12;
    const int cupH = h / 6;
    for (int i = 0; i < 4; ++i) {
        // Cups start a quarter width apart and cross a third of the width each second. The wrap
        // length includes the cup's own width, so a cup leaves the frame fully before it
        // re-enters. At width 640, cup 3 has gone 213.3 + 480 = 693.3 after one second, wraps at
        // 693 and reappears just off the left edge.
        const double x = std::fmod(t * w / 3.0 + i * w / 4.0, static_cast<double>(w + cupW)) - cupW;
        const int cx = static_cast<int>(x);
        const int top = beltY - cupH;
        Fill(r, kCream, cx, top, cupW, cupH);
        // Filling starts at 0.3 on the left and reaches 1 after 70% of the path, where min holds
        // it. A full 60 pixel cup has 48 of coffee above a 6 pixel base, leaving 6 at the rim.
        const double full = std::min(1.0, 0.3 + (x + cupW) / (w + cupW));
        const int level = static_cast<int>(cupH * 0.8 * full);
        Fill(r, kEspresso, cx + cupW / 8, top + cupH - level - cupH / 10, cupW * 3 / 4, level);
    }
    Fill(r, kMint, w / 2 - w / 6, h * 80 / 100, w / 3, h / 9);
    Label(r, title, "CREMA WORKS", kEspresso, w / 2, h / 12);
    Label(r, small, "Build your coffee empire", kEspresso, w / 2, h / 12 + TTF_FontHeight(title));
    Label(r, small, "PLAY NOW", kCream, w / 2, h * 80 / 100 + (h / 9 - TTF_FontHeight(small)) / 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: promo_clip OUT.mp4|OUT.webm [WIDTHxHEIGHT] [SECONDS]\n");
        return 2;
    }
    int w = 640;
    int h = 360;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &w, &h) != 2) return 2;
    const double seconds = argc > 3 ? std::atof(argv[3]) : 4.0;
    // The lower bound keeps w / 12 at 1 or more, which DrawFrame needs as a divisor. A length atof
    // cannot read becomes 0 and is refused here.
    if (w < 16 || h < 16 || w > 1920 || h > 1080 || w % 2 || h % 2 || seconds <= 0 || seconds > 60) {
        std::fprintf(stderr, "promo_clip: size or length out of range\n");
        return 2;
    }
    if (TTF_Init() != 0) return 1;
    std::string fontPath;
    try {
        fontPath = platform::TextLayout("").FontPath();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "promo_clip: %s\n", e.what());
        return 1;
    }
    TTF_Font* title = TTF_OpenFont(fontPath.c_str(), h / 8);
    TTF_Font* small = TTF_OpenFont(fontPath.c_str(), h / 18);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);  // R, G, B, A bytes
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    // SDL_ttf reports through SDL's error string, so one message serves fonts, surface and
    // renderer.
    if (!title || !small || !renderer) {
        std::fprintf(stderr, "promo_clip: %s\n", SDL_GetError());
        return 1;
    }
    std::string error;
    auto writer = platform::FfmpegVideoWriter::Create(argv[1], w, h, kFps, error);
    if (!writer) {
        std::fprintf(stderr, "promo_clip: %s\n", error.c_str());
        return 1;
    }
    const int frames = static_cast<int>(seconds * kFps);
    for (int f = 0; f < frames; ++f) {
        DrawFrame(renderer, title, small, w, h, f);
        // SDL may queue drawing commands; presenting carries them out, so the pixels must be read
        // after it.
        SDL_RenderPresent(renderer);
        const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
        // The writer gets one unbroken block, 640 x 360 x 4 = 921600 bytes for the default size,
        // so rows must have no padding between them.
        if (surface->pitch != w * 4 || !writer->Write(std::span(pixels, static_cast<size_t>(w) * h * 4))) {
            std::fprintf(stderr, "promo_clip: cannot encode frame %d\n", f);
            return 1;
        }
    }
    if (!writer->Finish()) return 1;
    // The renderer draws into the surface and so goes first; fonts must be closed before TTF_Quit.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    TTF_CloseFont(small);
    TTF_CloseFont(title);
    TTF_Quit();
    return 0;
}
