#include "platform/TtfLibrary.h"

#include <stdexcept>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace platform {
namespace {

struct Loaded {
    TtfLibrary::Calls calls;
    std::string error;   // why they are missing
};

#if defined(__EMSCRIPTEN__)
Loaded Load() {
    return Loaded{TtfLibrary::Calls{&TTF_Init, &TTF_Quit, &TTF_OpenFont, &TTF_CloseFont, &TTF_SetFontSize,
                                    &TTF_SetFontHinting, &TTF_SetFontKerning, &TTF_FontHeight, &TTF_FontLineSkip,
                                    &TTF_SizeUTF8, &TTF_RenderUTF8_Blended},
                  {}};
}
#else
template <typename Call>
bool Bind(void* handle, const char* name, Call& call) {
    call = reinterpret_cast<Call>(dlsym(handle, name));
    return call != nullptr;
}

Loaded Load() {
    Loaded loaded;
    // Local: its libraries stay out of the lookups of every library loaded later (SDL's own).
    void* handle = dlopen(CREMA_SDL_TTF_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loaded.error = std::string("cannot load ") + CREMA_SDL_TTF_LIBRARY + ": " + (why ? why : "unknown error");
        return loaded;
    }
    TtfLibrary::Calls& c = loaded.calls;
    const bool all = Bind(handle, "TTF_Init", c.init) && Bind(handle, "TTF_Quit", c.quit) &&
                     Bind(handle, "TTF_OpenFont", c.openFont) && Bind(handle, "TTF_CloseFont", c.closeFont) &&
                     Bind(handle, "TTF_SetFontSize", c.setFontSize) &&
                     Bind(handle, "TTF_SetFontHinting", c.setFontHinting) &&
                     Bind(handle, "TTF_SetFontKerning", c.setFontKerning) &&
                     Bind(handle, "TTF_FontHeight", c.fontHeight) && Bind(handle, "TTF_FontLineSkip", c.fontLineSkip) &&
                     Bind(handle, "TTF_SizeUTF8", c.sizeUtf8) &&
                     Bind(handle, "TTF_RenderUTF8_Blended", c.renderUtf8Blended);
    if (!all) {
        loaded = Loaded{};
        loaded.error = std::string(CREMA_SDL_TTF_LIBRARY) + " lacks the calls the game uses";
    }
    return loaded;
}
#endif

}  // namespace

const TtfLibrary::Calls& TtfLibrary::Get() {
    static const Loaded loaded = Load();
    if (!loaded.error.empty()) throw std::runtime_error(loaded.error);
    return loaded.calls;
}

}  // namespace platform
