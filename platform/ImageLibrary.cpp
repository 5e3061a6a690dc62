/*
 * Reaches two SDL2_image calls through function pointers that are resolved once. On the web build
 * they are the linked functions; elsewhere they are bound from a shared library, whose PNG support
 * is then initialised. Both public methods test their pointer first and pass on the stored load
 * error when it is null, so a missing library only makes the call fail.
 */
#include "platform/ImageLibrary.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#if !defined(__EMSCRIPTEN__)
#include "platform/SharedLibrary.h"
#endif

namespace platform {
namespace {

// Taking the types from the real functions keeps the signatures in step with the library's header.
// The two pointers are either both set or both null.
struct Calls {
    decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
    std::string error;   // why they are missing
};

#if defined(__EMSCRIPTEN__)
// The page links SDL2_image in.
const Calls& Library() {
    static const Calls calls{&IMG_LoadSizedSVG_RW, &IMG_SavePNG, {}};
    return calls;
}
#else
Calls Load() {
    Calls calls;
    const SharedLibrary library(CREMA_SDL_IMAGE_LIBRARY);
    if (!library.Loaded()) {
        calls.error = std::string("cannot load ") + CREMA_SDL_IMAGE_LIBRARY + ": " + library.Error();
        return calls;
    }
    decltype(&IMG_Init) init = nullptr;
    if (!library.Bind("IMG_Init", init) || !library.Bind("IMG_LoadSizedSVG_RW", calls.loadSizedSvg) ||
        !library.Bind("IMG_SavePNG", calls.savePng)) {
        // One missing symbol also drops those already bound, so no half-filled set gets out.
        calls = Calls{};
        calls.error = std::string(CREMA_SDL_IMAGE_LIBRARY) + " lacks the calls the game uses";
        return calls;
    }
    init(IMG_INIT_PNG);
    return calls;
}

// Loaded by whichever thread asks first; the others wait for it.
const Calls& Library() {
    // A failed load is kept as well: later calls report the same error without another try.
    static const Calls calls = Load();
    return calls;
}
#endif

}  // namespace

SDL_Surface* ImageLibrary::LoadSizedSvg(SDL_RWops* source, int w, int h, std::string& error) {
    const Calls& calls = Library();
    if (!calls.loadSizedSvg) {
        error = calls.error;
        return nullptr;
    }
    SDL_Surface* surface = calls.loadSizedSvg(source, w, h);
    if (!surface) error = SDL_GetError();   // SDL keeps its error text per thread
    return surface;
}

bool ImageLibrary::SavePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    const Calls& calls = Library();
    if (!calls.savePng) {
        error = calls.error;
        return false;
    }
    // IMG_SavePNG returns 0 on success.
    if (calls.savePng(surface, path.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace platform
