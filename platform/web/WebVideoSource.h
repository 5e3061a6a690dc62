#pragma once
#include <string>

#include "engine/video/VideoSource.h"

namespace platform {

// The page's video files, decoded by the browser (WebVideoDecoder). The element learns a clip's
// size only after it has loaded it, so Prepare starts that and says false until the first frame
// is there; Open then answers at once.
class WebVideoSource : public engine::VideoSource {
public:
    // The frame rate of a clip that states none (the element never tells it; WebM files do).
    static constexpr double FallbackFrameRate = 30;

    // Whether the browser is still reading a file for some Prepare: a stepped page frame waits.
    static bool Loading();

    bool Prepare(const std::string& path) override;
    std::unique_ptr<engine::VideoDecoder> Open(const std::string& path, std::string& error) override;
};

}  // namespace platform
