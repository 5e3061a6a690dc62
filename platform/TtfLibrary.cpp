/*
 * Fills one table of SDL_ttf function pointers, from linked-in functions under Emscripten and from
 * a library opened at run time elsewhere, and keeps the first result, good or bad, for the whole
 * process.
 */
#include "platform/TtfLibrary.h"

#include <stdexcept>

#if !defined(__EMSCRIPTEN__)
#include "platform/SharedLibrary.h"
#endif

namespace platform {
namespace {

// An empty error means every pointer in calls is set.
struct Loaded {
    TtfLibrary::Calls calls;
    std::string error;   // why they are missing
};

#if defined(__EMSCRIPTEN__)
Loaded Load() {
    // Matched by position to the members of Calls; TTF_FontHeight and TTF_FontLineSkip share a
    // type, so swapping them would still compile.
    return Loaded{TtfLibrary::Calls{&TTF_Init, &TTF_Quit, &TTF_OpenFont, &TTF_CloseFont, &TTF_SetFontSize,
                                    &TTF_SetFontHinting, &TTF_SetFontKerning, &TTF_FontHeight, &TTF_FontLineSkip,
                                    &TTF_SizeUTF8, &TTF_RenderUTF8_Blended},
                  {}};
}
#else
Loaded Load() {
    Loaded loaded;
    const SharedLibrary library(CREMA_SDL_TTF_LIBRARY);
    if (!library.Loaded()) {
        loaded.error = std::string("cannot load ") + CREMA_SDL_TTF_LIBRARY + ": " + library.Error();
        return loaded;
    }
    TtfLibrary::Calls& c = loaded.calls;
    const bool all = library.Bind("TTF_Init", c.init) && library.Bind("TTF_Quit", c.quit) &&
                     library.Bind("TTF_OpenFont", c.openFont) && library.Bind("TTF_CloseFont", c.closeFont) &&
                     library.Bind("TTF_SetFontSize", c.setFontSize) &&
                     library.Bind("TTF_SetFontHinting", c.setFontHinting) &&
                     library.Bind("TTF_SetFontKerning", c.setFontKerning) &&
                     library.Bind("TTF_FontHeight", c.fontHeight) && library.Bind("TTF_FontLineSkip", c.fontLineSkip) &&
                     library.Bind("TTF_SizeUTF8", c.sizeUtf8) &&
                     library.Bind("TTF_RenderUTF8_Blended", c.renderUtf8Blended);
    if (!all) {
        // The chain stops at the first missing name: without TTF_OpenFont, init and quit are
        // already set, so the partial table is dropped.
        loaded = Loaded{};
        loaded.error = std::string(CREMA_SDL_TTF_LIBRARY) + " lacks the calls the game uses";
    }
    return loaded;
}
#endif

}  // namespace

const TtfLibrary::Calls& TtfLibrary::Get() {
    static const Loaded loaded = Load();
    // Thrown here, not in Load: an exception during the static's initialisation would make the
    // next call load again.
    if (!loaded.error.empty()) throw std::runtime_error(loaded.error);
    return loaded.calls;
}

}  // namespace platform
