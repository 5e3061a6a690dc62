#include "platform/ImageLibrary.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace platform {
namespace {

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
    void* handle = dlopen(CREMA_SDL_IMAGE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        calls.error = std::string("cannot load ") + CREMA_SDL_IMAGE_LIBRARY + ": " + (why ? why : "unknown error");
        return calls;
    }
    auto init = reinterpret_cast<decltype(&IMG_Init)>(dlsym(handle, "IMG_Init"));
    calls.loadSizedSvg = reinterpret_cast<decltype(&IMG_LoadSizedSVG_RW)>(dlsym(handle, "IMG_LoadSizedSVG_RW"));
    calls.savePng = reinterpret_cast<decltype(&IMG_SavePNG)>(dlsym(handle, "IMG_SavePNG"));
    if (!init || !calls.loadSizedSvg || !calls.savePng) {
        calls = Calls{};
        calls.error = std::string(CREMA_SDL_IMAGE_LIBRARY) + " lacks the calls the game uses";
        return calls;
    }
    init(IMG_INIT_PNG);
    return calls;
}

// Loaded by whichever thread asks first; the others wait for it.
const Calls& Library() {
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
    if (calls.savePng(surface, path.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace platform
