#pragma once
#include <string>
#include <thread>
#include <vector>

#include "platform/SvgRasteriser.h"

struct SDL_Surface;

namespace platform {

// Rasterises the pictures a first screen will show on worker threads while the caller does
// something slow of its own (opening the window and its renderer), for a PictureCache to take
// over. It logs nothing: a picture that fails is left out, and the cache's own rasterisation
// reports it on the main thread as before.
class PicturePrefetch {
public:
    struct Picture {
        std::string name;
        int w = 0, h = 0;
        SDL_Surface* surface = nullptr;   // owned by whoever holds the Picture
    };

    // Starts at once; the requests' names are copied.
    PicturePrefetch(std::string assetDir, const std::vector<SvgRasteriser::Request>& wanted, unsigned threads);
    // Waits for the workers and frees what was not taken.
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // Waits for the workers; the pictures that rasterised, each once. A second call gets none.
    std::vector<Picture> Take();

private:
    void Run(std::string assetDir, unsigned threads);

    std::vector<Picture> pictures_;
    std::jthread worker_;   // last: it starts once the members above exist
};

}  // namespace platform
