#pragma once
#include <memory>
#include <string>

namespace engine {

class VideoDecoder;

// Opens video files: the service behind every VideoPlayer. The host installs the real decoder;
// without one no video plays (each Play logs why).
class VideoSource {
public:
    virtual ~VideoSource() = default;

    static VideoSource* Current();
    static std::shared_ptr<VideoSource> Install(std::shared_ptr<VideoSource> source);

    // Whether Open can answer for path now. A source that reads files in the background (the
    // browser's) starts on the first call and says false until it has; the player asks again each
    // frame. Sources that open at once keep this default.
    virtual bool Prepare(const std::string& path) {
        (void)path;
        return true;
    }
    // Null with error set when the file is missing or holds no video that decodes.
    virtual std::unique_ptr<VideoDecoder> Open(const std::string& path, std::string& error) = 0;
};

}  // namespace engine
