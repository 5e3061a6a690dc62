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
    // The cache's folder inside the data folder: the server names files there, never beside the saves.
    static constexpr const char* VideoFolder = "videos";
    static constexpr size_t MaxNameLength = 100;

    // Downloads url into fileName, a task of the shell. The file appears whole or not at all (a
    // temporary sibling, flushed, then renamed over it). A failed download or write is logged and
    // sets the widget Offline.
    static engine::Task DownloadVideo(MarrowbyMore& shell, std::string url, std::string fileName);

    // True when the advert's video address is a path on the server itself. It is appended to the
    // server's address, so it must begin with one '/': "@host..." would turn that address into a
    // login at another host, "//host..." would name one.
    static bool IsServerPath(std::string_view videoUrl);

    // The cache's name for a video: the last segment of its address. Empty unless it is 1 to
    // MaxNameLength letters, digits, '.', '_' or '-', does not start with '.', and ends with a video
    // extension the decoder plays (.mp4 .m4v .mov .mkv .webm .ogv, in any case).
    static std::string CacheFileName(std::string_view videoUrl);

    // Writes bytes to path through a temporary sibling; false with the reason on failure, leaving
    // any earlier file as it was.
    static bool WriteAtomically(const std::string& path, std::string_view bytes, std::string& error);
};

}  // namespace MarrowbyGames::CrossPromo::Core
