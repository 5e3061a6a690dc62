#pragma once
#include <SDL2/SDL_ttf.h>

#include <string>

namespace platform {

// SDL2_ttf, loaded on first use rather than with the program: it pulls in FreeType, HarfBuzz,
// graphite2, GLib, PCRE2, libpng and brotli, and the game first needs text on the scene's thread,
// beside the window's creation. Loaded once, never unloaded; the page links it in.
class TtfLibrary {
public:
    struct Calls {
        decltype(&TTF_Init) init = nullptr;
        decltype(&TTF_Quit) quit = nullptr;
        decltype(&TTF_OpenFont) openFont = nullptr;
        decltype(&TTF_CloseFont) closeFont = nullptr;
        decltype(&TTF_SetFontSize) setFontSize = nullptr;
        decltype(&TTF_SetFontHinting) setFontHinting = nullptr;
        decltype(&TTF_SetFontKerning) setFontKerning = nullptr;
        decltype(&TTF_FontHeight) fontHeight = nullptr;
        decltype(&TTF_FontLineSkip) fontLineSkip = nullptr;
        decltype(&TTF_SizeUTF8) sizeUtf8 = nullptr;
        decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended = nullptr;
    };
    // The library's calls, loaded by whichever thread asks first. Throws std::runtime_error when
    // it cannot be loaded or lacks one of them (each later call says the same).
    static const Calls& Get();
};

}  // namespace platform
