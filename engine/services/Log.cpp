#include "engine/services/Log.h"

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

// When the program started, as near as a library can tell: stderr lines say how long after it
// they were written, as a desktop program's log does.
const std::chrono::steady_clock::time_point ProgramStart = std::chrono::steady_clock::now();

}  // namespace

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
    SinkSlot::GetOrInstall<StderrLogSink>().Write(level, line);
}

std::shared_ptr<LogSink> Log::SetSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(SinkMutex());
    std::shared_ptr<LogSink> previous = SinkSlot::Install(std::move(sink));
    // Callers put back what they got; an empty slot already means stderr.
    return previous ? previous : std::make_shared<StderrLogSink>();
}

}  // namespace engine
