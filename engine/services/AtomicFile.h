#pragma once
#include <string>
#include <string_view>

namespace engine {

// How every file the game writes is written: a temporary file beside it, full writes, fsync,
// rename over the file, fsync of the folder. A crash at any moment leaves the old file or the new
// one, never a part of either; once Write returns, the new one survives a power cut.
class AtomicFile {
public:
    enum class Temporary {
        Fixed,    // "<path>.tmp": one writer at a time, and a start can find what a crash left
        Unique,   // "<path>.XXXXXX": writes of the same file may overlap
    };
    // Throws std::runtime_error naming the file and the reason; the temporary file is gone then.
    static void Write(const std::string& path, std::string_view bytes, Temporary temporary = Temporary::Fixed);
    // The same, reporting a failure in error instead.
    static bool TryWrite(const std::string& path, std::string_view bytes, std::string& error,
                         Temporary temporary = Temporary::Fixed);
    // The temporary name Write uses with Temporary::Fixed.
    static std::string FixedTemporary(const std::string& path) { return path + ".tmp"; }
};

}  // namespace engine
