#pragma once
#include <string>
#include <string_view>

#include "engine/core/Task.h"

namespace MarrowbyGames::CrossPromo {
class MarrowbyMore;
}

namespace MarrowbyGames::CrossPromo::Core {

// The widget's video downloader and the cache's file names.
class CrossPromoClient {
public:
    // Downloads url into fileName, a task of the shell. The file appears whole or not at all (a
    // temporary sibling, flushed, then renamed over it). A failed download or write is logged and
    // sets the widget Offline.
    static engine::Task DownloadVideo(MarrowbyMore& shell, std::string url, std::string fileName);

    // The cache's name for a video: the last segment of its address. Empty when that is no safe
    // base name in the data folder: empty, "." or "..", a backslash or a control character.
    static std::string CacheFileName(std::string_view videoUrl);

    // Writes bytes to path through a temporary sibling; false with the reason on failure, leaving
    // any earlier file as it was.
    static bool WriteAtomically(const std::string& path, std::string_view bytes, std::string& error);
};

}  // namespace MarrowbyGames::CrossPromo::Core
