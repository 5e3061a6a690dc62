#pragma once
#include <string>

struct SDL_Surface;
struct SDL_RWops;

namespace platform {

// SDL2_image, loaded on first use rather than with the program: it pulls in the PNG, JPEG, TIFF
// and WebP libraries and theirs, while the game only rasterises its SVG art (beside the window's
// creation, on the scene's thread) and writes PNG screenshots. Loaded once, never unloaded.
class ImageLibrary {
public:
    // Null when the SVG cannot be read or the library cannot be loaded; error says which.
    static SDL_Surface* LoadSizedSvg(SDL_RWops* source, int w, int h, std::string& error);
    static bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error);
};

}  // namespace platform
