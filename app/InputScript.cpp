/*
 * Turns script text into InputCommands in one pass, then sorts them by frame. Each line loses its
 * comment, is split at blanks and is checked by the branch of its command word; the first bad line
 * ends the parse with a message. The number readers accept a word only if all of it is a number in
 * range. Load just reads the file and hands it to Parse, with the path as the name used in
 * messages.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/input/InputEvent.h"
#include "engine/services/Clock.h"

namespace app {

namespace {

// from_chars takes a minus but no plus and no blanks, and the end test refuses trailing text: "12"
// and "-1" pass, "+12" and "12x" do not.
bool ToInt(const std::string& s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ToDouble(const std::string& s, double& out) {
    std::string t = s;
    // from_chars knows no plus sign, so one is dropped first: "+5" reads as 5, while "++5" still
    // fails.
    if (!t.empty() && t[0] == '+') {
        t.erase(0, 1);
        if (!t.empty() && t[0] == '-') return false;   // "+-5" is no number
    }
    if (t.empty()) return false;
    // from_chars also reads "inf" and "nan", which isfinite keeps out.
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size() && std::isfinite(out);
}

// Points are single precision: a value beyond its range would be infinity.
bool ToFloat(const std::string& s, float& out) {
    // The range is tested as a double, because casting a value a float cannot hold is undefined.
    double d;
    if (!ToDouble(s, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// A clock moves forward, by at most the whole calendar: more cannot be a date.
bool ToClockAdvance(const std::string& s, double& out) {
    constexpr double most = static_cast<double>(engine::Clock::MaxTicks / engine::Clock::TicksPerSecond);
    // out is written before its range is tested, so it means nothing when this returns false.
    return ToDouble(s, out) && out >= 0 && out <= most;
}

}  // namespace

bool InputScript::Parse(const std::string& text, const std::string& fileName, InputScript& out, std::string& error) {
    // Commands are added as their lines pass, so after a failure out holds those before the bad
    // line, still in file order.
    out.commands_.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // The cut comes before the split, so a '#' inside a tap path ends the path too.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        // Splitting at white space also drops the carriage return of a Windows line ending.
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        InputCommand c;
        c.line = lineNo;
        // A word of digits alone can only be wrong by its size, so 10000001, or a number too long
        // for 64 bits, is told the limit instead of "expected a frame number".
        const bool digits = w[0].find_first_not_of("0123456789") == std::string::npos;
        if (digits && (!ToInt(w[0], c.frame) || c.frame > kLastFrame))
            return fail("frame numbers go up to " + std::to_string(kLastFrame) + ", not '" + w[0] + "'");
        if (!ToInt(w[0], c.frame) || c.frame < 0) return fail("expected a frame number, got '" + w[0] + "'");
        if (w.size() < 2) return fail("missing command after the frame number");
        const std::string& cmd = w[1];
        auto args = w.size() - 2;
        if (cmd == "click") {
            c.kind = InputCommand::Kind::Click;
            // Another third word leaves modifiers at 0 and fails the test below: "click 10 20 alt"
            // gets the usage message.
            if (args == 3 && w[4] == "shift") c.modifiers = engine::InputEvent::Shift;
            if (args == 3 && w[4] == "ctrl") c.modifiers = engine::InputEvent::Ctrl;
            if ((args != 2 && !(args == 3 && c.modifiers != 0)) || !ToFloat(w[2], c.x1) || !ToFloat(w[3], c.y1))
                return fail("usage: FRAME click X Y [shift|ctrl]");
        } else if (cmd == "hold") {
            c.kind = InputCommand::Kind::Hold;
            // Read as 64 bits and held to 1..100000, so the cast to int below loses nothing.
            int64_t frames = 0;
            if (args != 3 || !ToFloat(w[2], c.x1) || !ToFloat(w[3], c.y1) || !ToInt(w[4], frames) || frames < 1 ||
                frames > 100000)
                return fail("usage: FRAME hold X Y FRAMES (FRAMES >= 1)");
            c.frames = static_cast<int>(frames);
        } else if (cmd == "move") {
            c.kind = InputCommand::Kind::Move;
            if (args != 2 || !ToFloat(w[2], c.x1) || !ToFloat(w[3], c.y1)) return fail("usage: FRAME move X Y");
        } else if (cmd == "tap") {
            c.kind = InputCommand::Kind::Tap;
            if (args != 1) return fail("usage: FRAME tap PATH");
            c.path = w[2];
        } else if (cmd == "drag") {
            c.kind = InputCommand::Kind::Drag;
            int64_t frames = 0;
            if (args != 5 || !ToFloat(w[2], c.x1) || !ToFloat(w[3], c.y1) || !ToFloat(w[4], c.x2) ||
                !ToFloat(w[5], c.y2) || !ToInt(w[6], frames) || frames < 1 || frames > 100000)
                return fail("usage: FRAME drag X1 Y1 X2 Y2 FRAMES (FRAMES >= 1)");
            c.frames = static_cast<int>(frames);
        } else if (cmd == "focus") {
            c.kind = InputCommand::Kind::Focus;
            if (args != 1 || (w[2] != "lost" && w[2] != "gained")) return fail("usage: FRAME focus lost|gained");
            c.on = w[2] == "gained";
        } else if (cmd == "pause") {
            c.kind = InputCommand::Kind::Pause;
            if (args != 1 || (w[2] != "on" && w[2] != "off")) return fail("usage: FRAME pause on|off");
            c.on = w[2] == "on";
        } else if (cmd == "clock") {
            c.kind = InputCommand::Kind::Clock;
            if (args != 1 || w[2].empty() || w[2][0] != '+' || !ToClockAdvance(w[2], c.seconds))
                return fail("usage: FRAME clock +SECONDS");
        } else if (cmd == "wheel") {
            c.kind = InputCommand::Kind::Wheel;
            if (args != 1 || !ToFloat(w[2], c.y1)) return fail("usage: FRAME wheel DY");
        } else if (cmd == "key") {
            c.kind = InputCommand::Kind::Key;
            // With no name or too many words the key stays None, so these cases share the message
            // for an unknown name.
            if (args == 1) c.key = engine::KeyNames::FromName(w[2]);
            if (c.key == engine::KeyCode::None)
                return fail("usage: FRAME key NAME (" + std::string(engine::KeyNames::Known()) + ")");
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        out.commands_.push_back(std::move(c));
    }
    // Stable, so commands of one frame keep their file order: lines for frames 5, 2, 5 play as 2,
    // then both 5s as written. InputPlayer needs the order, as it stops at the first command of a
    // later frame.
    std::stable_sort(out.commands_.begin(), out.commands_.end(),
                     [](const InputCommand& a, const InputCommand& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
    // A folder opens as a stream on Linux and reads as nothing: it must not pass for an empty script.
    std::error_code ec;
    std::ifstream f;
    // The overload with an error code does not throw; for a path that does not exist it gives
    // false, and the open then fails.
    if (!std::filesystem::is_directory(path, ec)) f.open(path, std::ios::binary);
    if (!f.is_open()) {
        error = "cannot read the input file " + path;
        return false;
    }
    std::stringstream ss;
    // An empty file inserts nothing and sets only the failbit of ss, so it goes on to Parse as a
    // script without commands.
    ss << f.rdbuf();
    if (f.bad()) {
        error = "cannot read the input file " + path;
        return false;
    }
    return Parse(ss.str(), path, out, error);
}

}  // namespace app
