#pragma once
#include <cstddef>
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
    // Every registered secret in the line is masked before any sink sees it.
    static void Write(LogLevel level, std::string_view line);

    // A text that must never be logged whole (the advertising id): from now on every occurrence,
    // in any letter case, shows as its first four characters and "...". Texts shorter than
    // MinSecretSize are too common to mask everywhere and are ignored.
    static constexpr size_t MinSecretSize = 8;
    static void AddSecret(std::string_view secret);
    // `text` with every registered secret masked.
    static std::string MaskSecrets(std::string_view text);

    // Text from outside (a server's answer, a file's contents) made fit for one log line: secrets
    // masked, control characters escaped (\n, \r, \t, \x1b, \u0085 ...; UTF-8 otherwise as it is),
    // and cut after about OutsideCap bytes with the full length noted ("... (1834 bytes)"), so
    // it can neither start a line of its own nor flood the log.
    static constexpr size_t OutsideCap = 200;
    static std::string Outside(std::string_view text, size_t cap = OutsideCap);
    // Whether long texts (the factory file at a start) are logged whole: the host's --verbose.
    static void SetVerbose(bool on);
    static bool Verbose();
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
