/*
 * Keeps the window's placement as a JSON object of four integers. Load reads a bounded amount,
 * parses it and returns a placement only when all four numbers are there and within range. Any
 * other outcome gives nullopt, so the caller needs no error handling, and all but a missing file
 * are logged. Save writes the same four keys that Load looks for.
 */
#include "app/WindowFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/services/AtomicFile.h"
#include "engine/services/Log.h"

namespace app {

namespace {

// Only JSON integers count, so 100.0 is refused. The bound of a million either way keeps the cast
// to int exact, and out changes only on success.
bool ReadInt(const nlohmann::json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const auto v = it->get<int64_t>();
    if (v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::optional<WindowFile::Placement> WindowFile::Load(const std::string& path) {
    const std::string fallback = "; the window opens at its default place and size";
    // Nonblocking, so a FIFO in its place cannot hold the start up before it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is the normal state before the first save, so it gets no warning.
        if (errno != ENOENT)
            engine::Log::Warning("window file " + path + " cannot be read: " + std::strerror(errno) + fallback);
        return std::nullopt;
    }
    std::string text;
    std::string refused;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        refused = std::string("cannot be read: ") + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        refused = "is not a regular file";
    } else {
        // Bounded even if the file grows while it is read.
        char buffer[kMaxBytes + 1];
        size_t got = 0;
        // The buffer has one byte more than the limit: a file of 4096 bytes ends with got at 4096
        // and passes, while a longer one reaches 4097 and is refused.
        while (got < sizeof buffer) {
            const ssize_t n = ::read(fd, buffer + got, sizeof buffer - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                refused = std::string("cannot be read: ") + std::strerror(errno);
                break;
            }
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        if (got > kMaxBytes) refused = "is larger than " + std::to_string(kMaxBytes) + " bytes";
        if (refused.empty()) text.assign(buffer, got);
    }
    ::close(fd);
    if (!refused.empty()) {
        engine::Log::Warning("window file " + path + " " + refused + fallback);
        return std::nullopt;
    }
    // With false as the last argument, bad JSON gives a discarded value instead of an exception;
    // it is not an object, so it ends at the damage warning.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    Placement p;
    if (j.is_object() && ReadInt(j, "x", p.x) && ReadInt(j, "y", p.y) && ReadInt(j, "width", p.width) &&
        ReadInt(j, "height", p.height) && p.width >= kMinSize && p.width <= kMaxSize && p.height >= kMinSize &&
        p.height <= kMaxSize) {
        return p;
    }
    engine::Log::Warning("window file " + path + " is damaged" + fallback);
    return std::nullopt;
}

bool WindowFile::Save(const std::string& path, const Placement& placement, std::string& error) {
    const std::string text =
        nlohmann::json{{"x", placement.x}, {"y", placement.y}, {"width", placement.width}, {"height", placement.height}}
            .dump();
    return engine::AtomicFile::TryWrite(path, text, error);
}

}  // namespace app
