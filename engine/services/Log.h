#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Where log lines go. The default sink writes to stderr, each line led by the seconds since the
// program started and its level ("[12.345] [info] ..."); tests install a CapturingLogSink.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

class StderrLogSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
};

class CapturingLogSink final : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string line;
    };
    void Write(LogLevel level, std::string_view line) override;
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Contains(std::string_view line) const;   // exact match of a whole line
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

// The host's debug log.
class Log {
public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);
    // Replaces the sink; returns the previous one. nullptr restores stderr.
    static std::shared_ptr<LogSink> SetSink(std::shared_ptr<LogSink> sink);

    // Installs a sink for the lifetime of the object, then puts back the previous one. The sink
    // goes through SetSink, not a bare service slot, because other threads may be logging.
    class ScopedSink {
    public:
        explicit ScopedSink(std::shared_ptr<LogSink> sink) : previous_(SetSink(std::move(sink))) {}
        ~ScopedSink() { SetSink(std::move(previous_)); }
        ScopedSink(const ScopedSink&) = delete;
        ScopedSink& operator=(const ScopedSink&) = delete;

    private:
        std::shared_ptr<LogSink> previous_;
    };
};

}  // namespace engine
