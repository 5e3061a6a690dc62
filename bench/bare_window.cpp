// The floor under the windowed game's memory and start-up time: SDL alone opens a window of the
// game's size with the game's renderer flags, presents one cleared frame and quits. With
// --picture the frame also draws one blended colour and one small blended texture, as any program
// that draws a picture must: under a software GL that first textured draw brings in the shader
// compiler, which is most of what the game has over the cleared window. It prints when its frame
// was presented the way the game logs its first frame, so the two start-ups compare directly.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Milliseconds since the kernel started this process (to its clock tick), or -1.
long MillisecondsSinceStart() {
    char line[1024] = {};
    std::FILE* stat = std::fopen("/proc/self/stat", "r");
    if (!stat) return -1;
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    const char* field = read ? std::strrchr(line, ')') : nullptr;
    // After the name come the state (field 3) and more; the start time is field 22.
    for (int n = 3; field && n <= 22; ++n) field = std::strchr(field + 1, ' ');
    timespec now{};
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (!field || perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double started = static_cast<double>(std::strtoull(field + 1, nullptr, 10)) / static_cast<double>(perSecond);
    return std::lround((static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started) * 1000.0);
}

}  // namespace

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
    // A GL rasteriser may still be drawing: reading a pixel back waits for it, as the game does.
    Uint32 pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
    std::printf("first frame presented after %ld ms\n", MillisecondsSinceStart());
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
