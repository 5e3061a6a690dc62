/*
 * Reaches the one installed video source through its ServiceSlot, which Install fills and Current
 * reads.
 */
#include "engine/video/VideoSource.h"

#include "engine/services/ServiceSlot.h"

namespace engine {

VideoSource* VideoSource::Current() { return ServiceSlot<VideoSource>::Get(); }

std::shared_ptr<VideoSource> VideoSource::Install(std::shared_ptr<VideoSource> source) {
    return ServiceSlot<VideoSource>::Install(std::move(source));
}

}  // namespace engine
