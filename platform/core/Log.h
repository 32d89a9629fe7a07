#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace silkline {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// Receives every line of the log. Lines carry no prefix or level tag of their own; a sink that
// wants one adds it when it writes.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// The process-wide log. It may be written from any thread (the store's background thread logs
// its failures), so dispatch to the sink is serialised.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Installs a sink and returns the previous one; nullptr restores standard error.
    static LogSink* SetSink(LogSink* sink);

    // Text that came from outside (a file's name, a key read from a file, a decoder's reason,
    // which may quote the file's bytes), fit for a line: control characters and bytes outside
    // well-formed UTF-8 written as escapes (\n, \x1b), everything else as it is. Nothing a file
    // holds can then end a line early, forge the next one or drive a terminal.
    static std::string Escape(std::string_view text);
};

// Writes lines to standard error as "[level] text"; the host's default.
class StderrLogSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
};

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// Captures every line while it exists and restores the previous sink afterwards; tests assert on
// the captured lines.
class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    LogSink* previous_ = nullptr;
};

}  // namespace silkline
