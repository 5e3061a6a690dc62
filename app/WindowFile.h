#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "platform/SdlBackend.h"

namespace app {

// The window's place and size, remembered between runs in a small JSON file of the data folder:
// {"height":960,"width":540,"x":100,"y":80}.
class WindowFile {
public:
    using Placement = platform::SdlBackend::Placement;

    // Sizes outside this range are taken for damage.
    static constexpr int kMinSize = 120;
    static constexpr int kMaxSize = 16384;
    // A larger file is taken for something else in its place; the game writes under 100 bytes.
    static constexpr size_t kMaxBytes = 4096;

    // The remembered placement; nothing when there is no file. A file that cannot be read, is not a
    // regular file of at most kMaxBytes or holds no sound placement is logged as a warning and
    // ignored (the next quit rewrites it).
    static std::optional<Placement> Load(const std::string& path);
    // Writes the file atomically (a temporary file renamed over it). Returns false with a reason.
    static bool Save(const std::string& path, const Placement& placement, std::string& error);
};

}  // namespace app
