/*
 * Checks the video paths of adverts, derives local file names from them and downloads the videos.
 * DownloadVideo applies neither check itself, so its caller must pass a finished url and file
 * name. A failed fetch and a failed write end the same way, with a log line and the shared status
 * set to Offline; success leaves the status alone.
 */
#include "game/MarrowbyMore/Scripts/Core/CrossPromoClient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/services/AtomicFile.h"
#include "engine/net/HttpClient.h"
#include "engine/services/Log.h"
#include "game/MarrowbyMore/Scripts/Shell/MarrowbyMore.h"

namespace MarrowbyGames::CrossPromo::Core {

namespace {


}  // namespace

bool CrossPromoClient::IsServerPath(std::string_view videoUrl) {
    // "/v/a.mp4" passes; "//host/a.mp4" does not, since two leading slashes would name another
    // host.
    return videoUrl.size() > 1 && videoUrl[0] == '/' && videoUrl[1] != '/';
}

std::string CrossPromoClient::CacheFileName(std::string_view videoUrl) {
    const size_t slash = videoUrl.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? videoUrl : videoUrl.substr(slash + 1);
    // A path ending in "/" leaves an empty name; the leading-dot test also refuses "..".
    if (name.empty() || name.size() > MaxNameLength || name.front() == '.') return {};
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain) return {};
    }
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    // Only the extension is lowered for the comparison: "clip.old.MP4" matches ".mp4" but is
    // returned with its case kept.
    std::string extension(name.substr(dot));
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* video : {".mp4", ".m4v", ".mov", ".mkv", ".webm", ".ogv"}) {
        if (extension == video) return std::string(name);
    }
    return {};
}

bool CrossPromoClient::WriteAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    // A name of its own per download: two downloads of one video may overlap (hidden, then shown
    // again), and neither may write into the other's file.
    return engine::AtomicFile::TryWrite(path, bytes, error, engine::AtomicFile::Temporary::Unique);
}

// The strings are taken by value so that they live in the coroutine across the co_await.
engine::Task CrossPromoClient::DownloadVideo(MarrowbyMore&, std::string url, std::string fileName) {
    // url is copied, not moved, because the failure log still needs it.
    engine::HttpRequest request{.url = url, .maxBytes = engine::HttpRequest::VideoCap, .totalTimeoutSeconds = 120};
    const engine::HttpResponse response = co_await engine::HttpClient::Get(std::move(request));
    std::string error = response.ok ? std::string() : response.error;
    if (error.empty() && WriteAtomically(fileName, response.Text(), error)) co_return;
    engine::Log::Error("Video download " + engine::Log::Outside(url) + " failed: " + error);
    MarrowbyMore::CrossPromoStatus() = CrossPromoEnums::CrossPromoStatus::Offline;
}

}  // namespace MarrowbyGames::CrossPromo::Core
