#include "game/MarrowbyMore/Scripts/Core/CrossPromoClient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/net/HttpClient.h"
#include "engine/services/Log.h"
#include "game/MarrowbyMore/Scripts/Shell/MarrowbyMore.h"

namespace MarrowbyGames::CrossPromo::Core {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool CrossPromoClient::IsServerPath(std::string_view videoUrl) {
    return videoUrl.size() > 1 && videoUrl[0] == '/' && videoUrl[1] != '/';
}

std::string CrossPromoClient::CacheFileName(std::string_view videoUrl) {
    const size_t slash = videoUrl.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? videoUrl : videoUrl.substr(slash + 1);
    if (name.empty() || name.size() > MaxNameLength || name.front() == '.') return {};
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain) return {};
    }
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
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
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    if (::close(fd) != 0 || !written) {
        error = "cannot write " + temp + ": " + std::strerror(written ? errno : writeErrno);
        ::unlink(temp.c_str());
        return false;
    }
    ::chmod(temp.c_str(), 0644);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

engine::Task CrossPromoClient::DownloadVideo(MarrowbyMore&, std::string url, std::string fileName) {
    engine::HttpRequest request{.url = url, .maxBytes = engine::HttpRequest::VideoCap, .totalTimeoutSeconds = 120};
    const engine::HttpResponse response = co_await engine::HttpClient::Get(std::move(request));
    std::string error = response.ok ? std::string() : response.error;
    if (error.empty() && WriteAtomically(fileName, response.Text(), error)) co_return;
    engine::Log::Error("Video download " + engine::Log::Outside(url) + " failed: " + error);
    MarrowbyMore::CrossPromoStatus = CrossPromoEnums::CrossPromoStatus::Offline;
}

}  // namespace MarrowbyGames::CrossPromo::Core
