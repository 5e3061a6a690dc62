/*
 * Checks a whole command line and fills an Options only when all of it is valid. ParseOptions
 * walks the arguments once, and most options go through a local helper: flag for those without a
 * value, valued for those that fetch one and give it to a parser that checks and stores it. The
 * small parsers only answer true or false; the helpers word the error from the option's name.
 * Options that exclude each other are checked after the loop, when all are known.
 */
#include "app/Options.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "engine/services/Clock.h"

namespace app {

namespace {

// Digits only: no sign, no spaces, no trailing junk.
template <typename T>
bool ParseUnsigned(std::string_view text, T& out) {
    // from_chars would take a minus for a signed T, so the characters are checked first.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    // The type sets the upper limit: 3000000000 does not fit an int of 32 bits and is refused, not
    // wrapped.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseSeconds(const std::string& text, double& out) {
    // The list of characters keeps out what strtod would accept besides plain decimals: leading
    // blanks, hexadecimal, "inf" and "nan".
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    // strtod sets errno on overflow but does not clear it, so an older error would otherwise
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // "1e999" fails by errno, "1e" because strtod stops before the e, and "0" and "-2" by v <= 0.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || v <= 0) return false;
    out = v;
    return true;
}

bool ParseWindow(std::string_view text, int& w, int& h) {
    // Split at the first x: "540x960x2" leaves "960x2" for the height, which is not digits only
    // and fails.
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    // Read into locals, so w and h keep their values when the text is refused.
    int pw = 0, ph = 0;
    if (!ParseUnsigned(text.substr(0, x), pw) || !ParseUnsigned(text.substr(x + 1), ph)) return false;
    constexpr int Limit = 16384;
    if (pw < 1 || ph < 1 || pw > Limit || ph > Limit) return false;
    w = pw;
    h = ph;
    return true;
}

// Scheme and host (and port), as the game appends its paths to it: no trailing slash, no query.
bool ParseServicesUrl(const std::string& text, std::string& out) {
    std::string url = text;
    while (!url.empty() && url.back() == '/') url.pop_back();
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    // Compared exactly, so a scheme in capitals is refused.
    const std::string name = url.substr(0, scheme);
    if (name != "http" && name != "https") return false;
    const std::string rest = url.substr(scheme + 3);
    if (rest.empty() || rest.find_first_of("?#/ ") != std::string::npos) return false;
    out = url;
    return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    // Filled in place of out, which so keeps its old values when an argument is refused.
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name = arg;
        // Kept apart from an empty text: "--dump=" has the value "", which its parser refuses, and
        // does not take the next argument instead.
        std::optional<std::string> inlineValue;
        // Splits at the first '=' only, so "--ads=fill=0.8" gives the name --ads and the value
        // fill=0.8. A word without two leading dashes stays whole.
        if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }

        auto flag = [&](bool& field) {
            // Refused whatever the value, so "--headless=false" cannot turn the option on.
            if (inlineValue) {
                error = "option " + name + " takes no value";
                return false;
            }
            field = true;
            return true;
        };
        // Fetches the option's value (inline or the next argument), then checks it with parse.
        auto valued = [&](const char* what, const std::function<bool(const std::string&)>& parse) {
            std::string value;
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // Moves the loop's own index, so the value is not read again as an option. The
                // next argument is taken whatever it looks like: "--dump --headless" names a file
                // "--headless".
                value = args[++i];
            } else {
                error = "option " + name + " needs " + what;
                return false;
            }
            // parse may have stored something in o by now, but false ends ParseOptions and o is
            // dropped.
            if (!parse(value)) {
                error = "option " + name + " needs " + what + ", not '" + value + "'";
                return false;
            }
            return true;
        };

        // Each branch below sets this, and the one test at the loop's end acts on it.
        bool ok;
        if (name == "--headless") {
            ok = flag(o.headless);
        } else if (name == "--dump-prefs") {
            ok = flag(o.dumpPrefs);
        } else if (name == "--verbose") {
            ok = flag(o.verbose);
        } else if (name == "--list-backups") {
            ok = flag(o.listBackups);
        } else if (name == "--restore-backup") {
            // Exactly as listed: a restore overwrites the saves, and "01" is more likely a typo.
            ok = valued("a backup number as --list-backups shows it (1, 2, ...)", [&](const std::string& v) {
                int64_t n = 0;
                if (!ParseUnsigned(v, n) || n < 1 || v[0] == '0') return false;
                // Giving the optional a value also marks the option as given, which the check
                // after the loop counts.
                o.restoreBackup = n;
                return true;
            });
        } else if (name == "--help" || name == "-h") {
            // Only sets the flag: parsing goes on, so a bad argument after --help is still an
            // error.
            ok = flag(o.help);
        } else if (name == "--frames") {
            ok = valued("a whole number of frames >= 0", [&](const std::string& v) {
                // 0 is a valid count here, unlike the backup number above.
                int64_t n = 0;
                if (!ParseUnsigned(v, n)) return false;
                o.frames = n;
                return true;
            });
        } else if (name == "--frame-time") {
            ok = valued("a number of seconds > 0", [&](const std::string& v) { return ParseSeconds(v, o.frameTime); });
        } else if (name == "--data-dir") {
            ok = valued("a folder", [&](const std::string& v) {
                o.dataDir = v;
                return !v.empty();
            });
        } else if (name == "--seed") {
            ok = valued("a whole number 0..18446744073709551615", [&](const std::string& v) {
                // Unsigned, to cover the full range the message names; 18446744073709551616, one
                // more, overflows and is refused.
                uint64_t n = 0;
                if (!ParseUnsigned(v, n)) return false;
                o.seed = n;
                return true;
            });
        } else if (name == "--clock") {
            ok = valued("a local time YYYY-MM-DDTHH:MM:SS", [&](const std::string& v) {
                int64_t ticks = 0;
                if (!engine::ParseLocalDateTime(v.c_str(), ticks)) return false;
                o.clockTicks = ticks;
                return true;
            });
        } else if (name == "--export-save" || name == "--import-save") {
            // Both options differ only in the field they fill. An empty name is refused, so an
            // empty field can stand for "not given" in the check after the loop.
            std::string& field = name == "--export-save" ? o.exportSave : o.importSave;
            ok = valued("a file name", [&](const std::string& v) {
                field = v;
                return !v.empty();
            });
        } else if (name == "--input" || name == "--screenshot" || name == "--dump") {
            std::string& field = name == "--input" ? o.input : name == "--screenshot" ? o.screenshot : o.dump;
            ok = valued("a file name", [&](const std::string& v) {
                field = v;
                return !v.empty();
            });
        } else if (name == "--window") {
            // The assignment is also the parser's answer: windowGiven turns true together with an
            // accepted size, which tells a size asked for from the default one.
            ok = valued("a size WxH such as 540x960",
                        [&](const std::string& v) { return o.windowGiven = ParseWindow(v, o.windowWidth, o.windowHeight); });
        } else if (name == "--ads") {
            std::string why;
            ok = valued("advert settings such as fill=0.8,latency=1.5, or none",
                        [&](const std::string& v) { return platform::AdNetworkSettings::Parse(v, o.ads, why); });
            // valued has already set its general message; a reason from Parse replaces it. When
            // the value is missing Parse does not run, why stays empty and the general message
            // stands.
            if (!ok && !why.empty()) error = "option --ads: " + why;
        } else if (name == "--services-url") {
            ok = valued("an http:// or https:// address", [&](const std::string& v) { return ParseServicesUrl(v, o.servicesUrl); });
        } else if (arg.rfind("-", 0) == 0 && arg.size() > 1) {
            // Names the option without its value: "--foo=3" is reported as --foo. A lone "-" is
            // too short for this branch and counts as an unexpected argument.
            error = "unknown option " + name;
            ok = false;
        } else {
            error = "unexpected argument '" + arg + "'";
            ok = false;
        }
        // Stops at the first bad argument, so error speaks of the leftmost one.
        if (!ok) return false;
    }
    // Each option given adds 1: --list-backups with --export-save makes 2 and is refused. The same
    // option twice still counts once, and the later value wins.
    if (int(o.listBackups) + int(o.restoreBackup.has_value()) + int(!o.exportSave.empty()) + int(!o.importSave.empty()) > 1) {
        error = "--list-backups, --restore-backup, --export-save and --import-save cannot be given together";
        return false;
    }
    out = std::move(o);
    return true;
}

bool ParseOptions(int count, const char* const* args, Options& out, std::string& error) {
    // Starts at index 0, so the caller passes the arguments after the program's name; the name
    // itself would be refused as an unexpected argument.
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.emplace_back(args[i]);
    return ParseOptions(list, out, error);
}

// The advert defaults are printed from a default AdNetworkSettings and follow the code. The other
// defaults and the option names are plain text, to be changed by hand along with ParseOptions.
std::string UsageText() {
    return "Usage: crema [options]\n"
           "Crema Works, an idle coffee-factory tycoon.\n"
           "\n"
           "  --headless              run without a window\n"
           "  --frames N              stop after N frames (N >= 0)\n"
           "  --frame-time S          seconds of game time per stepped frame (default 1/60)\n"
           "  --data-dir DIR          folder of the saves (default $XDG_DATA_HOME/crema-works\n"
           "                          or ~/.local/share/crema-works)\n"
           "  --seed N                seed of the random numbers\n"
           "  --dump-prefs            print the stored preferences and exit\n"
           "  --verbose               log long texts whole (the factory file at the start)\n"
           "  --list-backups          list the backups of the saves (one per start, newest\n"
           "                          first) and exit\n"
           "  --export-save FILE      write the saves to FILE as one archive and exit\n"
           "  --import-save FILE      put the saves of an archive in place (the saves before\n"
           "                          it become a new backup) and exit\n"
           "  --restore-backup N      put backup N of --list-backups back in place (the\n"
           "                          saves before it become a new backup) and exit\n"
           "  --clock YYYY-MM-DDTHH:MM:SS\n"
           "                          start the local clock at this time; it then moves\n"
           "                          with game time\n"
           "  --input FILE            play timed input from FILE (see docs/automation.md)\n"
           "  --screenshot FILE       write the last frame to FILE as PNG (needs the window)\n"
           "  --dump FILE             write the scene after the last frame to FILE as JSON\n"
           "  --window WxH            window size in pixels (default 540x960, or as left;\n"
           "                          either shrinks to fit the screen, this one does not)\n"
           "  --ads KEY=VALUE,...     the simulated advert network: init (seconds to start),\n"
           "                          latency (seconds a load takes), fill (share of loads\n"
           "                          that succeed, 0..1), length (seconds of an advert),\n"
           "                          fail (share of shows that fail, 0..1), retry (seconds\n"
           "                          before a banner that found no fill loads again);\n"
           "                          'none' fills nothing. Default:\n"
           "                          " + platform::AdNetworkSettings{}.Text() + "\n"
           "  --services-url URL      address of the services server (http://HOST:PORT) that\n"
           "                          stands in for the maker's: revenue reports, promotion\n"
           "                          adverts; default none, and nothing is sent\n"
           "  --help                  show this help\n";
}

}  // namespace app
