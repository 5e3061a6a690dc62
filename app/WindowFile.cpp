/*
 * Keeps the window's place and size as one JSON object. Load returns a placement only when all
 * four numbers are present and in range, otherwise nothing. Save goes through a temporary file
 * beside the target.
 */
#include "app/WindowFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/services/Log.h"

namespace app {

namespace {

bool ReadInt(const nlohmann::json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const auto v = it->get<int64_t>();
    // Checked while still 64 bits wide, so 5000000000 is refused instead of being cut down to an
    // int.
    if (v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::optional<WindowFile::Placement> WindowFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        if (errno != ENOENT) engine::Log::Warning("window file " + path + " cannot be read: " + std::strerror(errno));
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off: broken text gives a discarded value, which is_object
    // refuses below.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    Placement p;
    if (j.is_object() && ReadInt(j, "x", p.x) && ReadInt(j, "y", p.y) && ReadInt(j, "width", p.width) &&
        ReadInt(j, "height", p.height) && p.width >= kMinSize && p.width <= kMaxSize && p.height >= kMinSize &&
        p.height <= kMaxSize) {
        return p;
    }
    engine::Log::Warning("window file " + path + " is damaged; the window opens at its default place and size");
    return std::nullopt;
}

bool WindowFile::Save(const std::string& path, const Placement& placement, std::string& error) {
    const std::string text =
        nlohmann::json{{"x", placement.x}, {"y", placement.y}, {"width", placement.width}, {"height", placement.height}}
            .dump();
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    // fsync comes before the rename, so the name does not move to bytes that are not yet on disk.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    if (!ok) error = temp + ": " + std::strerror(errno);
    // close runs after a failed write too, so the descriptor is released; the earlier error text
    // is then kept.
    if (::close(fd) != 0 && ok) {
        error = temp + ": " + std::strerror(errno);
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        ok = false;
    }
    // On failure only the temporary file goes; what path held before stays.
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace app
