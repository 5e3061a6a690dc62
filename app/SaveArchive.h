#pragma once
#include <cstdint>
#include <string>

namespace app {

// crema --export-save FILE and --import-save FILE: the player's two saves as one file to keep or
// move to another machine. With the game not running, they take the data folder's lock like any
// run and return the exit status, each error one line on stderr.
//
// The archive is JSON: {"crema-save": 1, "prefs": [[key, type, value], ...], "factory": "..."},
// type 0 int, 1 float, 2 string as the store keeps them. Its factory is the text the store last
// committed (the store's commit point), so the pair in it is one a run saved together; a store of
// an older game without that text gives the factory file's.
class SaveArchive {
public:
    static constexpr int Version = 1;
    static constexpr std::uintmax_t MaxBytes = 16u << 20;

    // Writes the archive atomically. 1 when a save does not load or the file cannot be written.
    static int Export(const std::string& dataFolder, const std::string& file);
    // Checks the archive completely (it parses, its version is known, every value has its type,
    // the factory parses), backs up the saves there now (stamped with localTicks), then puts the
    // archive's pair in place all or nothing, as a restore does. A bad archive is refused with
    // exit 2 and nothing touched.
    static int Import(const std::string& dataFolder, const std::string& file, int64_t localTicks);

    // Export's archive without the lock, for a host whose running game holds it (the game's
    // commits are whole, so the archive is one pair); false with error saying why not.
    static bool Write(const std::string& dataFolder, const std::string& file, std::string& error);
    // Whether Import would take the file, with nothing touched; error is the reason it would not.
    static bool Check(const std::string& file, std::string& error);
};

}  // namespace app
