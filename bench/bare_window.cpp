// The floor under the windowed game's memory and start-up time: SDL alone opens a window of the
// game's size with the game's renderer flags, presents one cleared frame and quits. With
// --picture the frame also draws one blended colour and one small blended texture, as any program
// that draws a picture must: under a software GL that first textured draw brings in the shader
// compiler, which is most of what the game has over the cleared window.
#include <SDL2/SDL.h>

#include <cstring>

int main(int argc, char** argv) {
    const bool picture = argc > 1 && std::strcmp(argv[1], "--picture") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Texture* texture = nullptr;
    if (picture) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        static Uint32 pixels[16 * 16];
        for (Uint32& p : pixels) p = 0x80ff8000;
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
        if (!texture) return 1;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(texture, nullptr, pixels, 16 * 4);
        const SDL_Rect fill{10, 10, 100, 100}, copy{50, 50, 200, 200};
        SDL_SetRenderDrawColor(renderer, 255, 0, 0, 128);
        SDL_RenderFillRect(renderer, &fill);
        SDL_RenderCopy(renderer, texture, nullptr, &copy);
    }
    SDL_RenderPresent(renderer);
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
