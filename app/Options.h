#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/AdNetworkSettings.h"

namespace app {

// crema's command line, parsed; nothing here acts on it.
struct Options {
    bool headless = false;
    std::optional<int64_t> frames;        // --frames N: stop after N frames; unset runs until quit
    double frameTime = 1.0 / 60.0;        // --frame-time S: seconds of one stepped frame
    std::string dataDir;                  // --data-dir DIR; empty means the default data folder
    std::optional<uint64_t> seed;         // --seed N
    bool dumpPrefs = false;               // --dump-prefs
    bool verbose = false;                 // --verbose
    bool listBackups = false;             // --list-backups
    std::string exportSave;               // --export-save FILE
    std::string importSave;               // --import-save FILE
    std::optional<int64_t> restoreBackup; // --restore-backup N: the N of --list-backups (from 1)
    bool help = false;                    // --help
    std::optional<int64_t> clockTicks;    // --clock YYYY-MM-DDTHH:MM:SS, as local ticks
    std::string input;                    // --input FILE
    std::string screenshot;               // --screenshot FILE
    std::string dump;                     // --dump FILE
    int windowWidth = 540;                // --window WxH
    int windowHeight = 960;
    bool windowGiven = false;             // --window was given: it wins over the remembered size
    platform::AdNetworkSettings ads;      // --ads: the simulated advert network
    std::string servicesUrl;              // --services-url URL: the maker's servers stand-in; empty: none
};

// Parses the arguments after the program name ("--opt VALUE" or "--opt=VALUE"); the argv form takes
// count and array without the program name (main passes argc - 1, argv + 1). On a bad command line
// returns false, leaves out untouched and sets error to one line without the program name, such as
// "unknown option --bogus"; the caller prints it and exits with status 2.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
bool ParseOptions(int count, const char* const* args, Options& out, std::string& error);

// The --help text (several lines, ending with a newline).
std::string UsageText();

}  // namespace app
