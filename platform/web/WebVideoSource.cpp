#include "platform/web/WebVideoSource.h"

#include <cmath>

#include "engine/services/Log.h"
#include "platform/web/WebStorage.h"
#include "platform/web/WebVideoDecoder.h"

extern "C" {
int crema_video_prepare(const char* path);
int crema_video_loading();
int crema_video_open(const char* path, int* size, double* times, char* error, int errorSize);
}

namespace platform {

bool WebVideoSource::Loading() { return crema_video_loading() != 0; }

bool WebVideoSource::Prepare(const std::string& path) {
    return crema_video_prepare(path.c_str()) != 0;
}

std::unique_ptr<engine::VideoDecoder> WebVideoSource::Open(const std::string& path, std::string& error) {
    // The clip was just downloaded into the data folder, or was there already (then writing the
    // folder out finds nothing to do): it is kept in IndexedDB for the next visit.
    WebStorage::WriteOut();
    int size[2] = {};
    double times[2] = {};
    char reason[256] = {};
    const int id = crema_video_open(path.c_str(), size, times, reason, sizeof reason);
    if (id == 0) {
        error = reason;
        return nullptr;
    }
    double fps = times[0];
    if (!(fps > 0 && fps <= 1000)) {
        engine::Log::Info("Video " + path + " states no frame rate: shown at " +
                          std::to_string(static_cast<int>(FallbackFrameRate)) + " frames a second");
        fps = FallbackFrameRate;
    }
    return std::make_unique<WebVideoDecoder>(id, size[0], size[1], fps, times[1]);
}

}  // namespace platform
