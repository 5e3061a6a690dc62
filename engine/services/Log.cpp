#include "engine/services/Log.h"

#include <atomic>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "engine/services/ServiceSlot.h"

namespace engine {

namespace {

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    }
    return "";
}

// The sink is swapped by tests while worker threads (network, decoders) may still log;
// recursive so a sink that itself logs cannot deadlock.
std::recursive_mutex& SinkMutex() {
    static std::recursive_mutex m;
    return m;
}

using SinkSlot = ServiceSlot<LogSink>;

// Texts masked in every line; the log's own, under the sink's lock, like the sink.
std::vector<std::string>& Secrets() {
    static std::vector<std::string> secrets;
    return secrets;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::string Mask(std::string_view secret) { return std::string(secret.substr(0, 4)) + "..."; }

// How many bytes the UTF-8 sequence starting at text[i] has, or 0 when it is not a whole one.
size_t Utf8Length(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (n == 0 || lead > 0xF4 || i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    }
    return n;
}
// When the program started, as near as a library can tell: stderr lines say how long after it
// they were written, as a desktop program's log does.
const std::chrono::steady_clock::time_point ProgramStart = std::chrono::steady_clock::now();

}  // namespace

void Log::AddSecret(std::string_view secret) {
    if (secret.size() < MinSecretSize) return;
    std::lock_guard lock(SinkMutex());
    std::vector<std::string>& secrets = Secrets();
    for (const std::string& s : secrets) {
        if (EqualNoCase(s, secret)) return;
    }
    secrets.emplace_back(secret);
}

std::string Log::MaskSecrets(std::string_view text) {
    std::lock_guard lock(SinkMutex());
    std::string out(text);
    for (const std::string& secret : Secrets()) {
        const std::string mask = Mask(secret);
        for (size_t at = 0; at + secret.size() <= out.size();) {
            if (EqualNoCase(std::string_view(out).substr(at, secret.size()), secret)) {
                out.replace(at, secret.size(), mask);
                at += mask.size();
            } else {
                ++at;
            }
        }
    }
    return out;
}

std::string Log::Outside(std::string_view text, size_t cap) {
    // Masked first: a cut through the middle of a secret would leave most of it unmasked.
    const std::string masked = MaskSecrets(text);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(masked.size(), cap) + 24);
    size_t i = 0;
    while (i < masked.size()) {
        const auto c = static_cast<unsigned char>(masked[i]);
        std::string piece;
        size_t used = 1;
        if (c == '\n') {
            piece = "\\n";
        } else if (c == '\r') {
            piece = "\\r";
        } else if (c == '\t') {
            piece = "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            piece = {'\\', 'x', Hex[c >> 4], Hex[c & 15]};
        } else if (c < 0x80) {
            piece = static_cast<char>(c);
        } else if (const size_t n = Utf8Length(masked, i); n == 0) {
            // Not UTF-8: the byte by its value, so the line stays valid text.
            piece = {'\\', 'x', Hex[c >> 4], Hex[c & 15]};
        } else if (c == 0xC2 && static_cast<unsigned char>(masked[i + 1]) < 0xA0) {
            // C1 controls (U+0080 .. U+009F): some terminals take U+009B for an escape sequence.
            const auto second = static_cast<unsigned char>(masked[i + 1]);
            piece = {'\\', 'u', '0', '0', Hex[second >> 4], Hex[second & 15]};
            used = 2;
        } else {
            piece = masked.substr(i, n);
            used = n;
        }
        // Cut between characters, never inside one or inside an escape.
        if (out.size() + piece.size() > cap) break;
        out += piece;
        i += used;
    }
    if (i < masked.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}


void StderrLogSink::Write(LogLevel level, std::string_view line) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - ProgramStart).count();
    char time[32];
    std::snprintf(time, sizeof time, "[%.3f] ", seconds);
    std::string text = time;
    text += Prefix(level);
    text.append(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void CapturingLogSink::Write(LogLevel level, std::string_view line) {
    entries_.push_back({level, std::string(line)});
}

bool CapturingLogSink::Contains(std::string_view line) const {
    for (const Entry& e : entries_) {
        if (e.line == line) return true;
    }
    return false;
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (Secrets().empty()) {
        SinkSlot::GetOrInstall<StderrLogSink>().Write(level, line);
    } else {
        SinkSlot::GetOrInstall<StderrLogSink>().Write(level, MaskSecrets(line));
    }
}

namespace {
std::atomic<bool>& VerboseFlag() {
    static std::atomic<bool> verbose{false};
    return verbose;
}
}  // namespace

void Log::SetVerbose(bool on) { VerboseFlag() = on; }
bool Log::Verbose() { return VerboseFlag(); }

std::shared_ptr<LogSink> Log::SetSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(SinkMutex());
    std::shared_ptr<LogSink> previous = SinkSlot::Install(std::move(sink));
    // Callers put back what they got; an empty slot already means stderr.
    return previous ? previous : std::make_shared<StderrLogSink>();
}

}  // namespace engine
