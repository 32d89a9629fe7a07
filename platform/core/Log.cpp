/*
 * Sends each log line to one process-wide sink: the installed one, or standard error while the
 * pointer is null. The mutex, the default sink and the pointer are function-local statics made on
 * first use, so logging also works during static initialisation. Write keeps the mutex locked
 * while the sink writes, so a sink must not log or call SetSink from its own Write.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace silkline {

namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

StderrLogSink& DefaultSink() {
    static StderrLogSink sink;
    return sink;
}

LogSink*& CurrentSink() {
    static LogSink* sink = nullptr;
    return sink;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(SinkMutex());
    LogSink* sink = CurrentSink();
    (sink ? *sink : static_cast<LogSink&>(DefaultSink())).Write(level, text);
}

LogSink* Log::SetSink(LogSink* sink) {
    std::lock_guard lock(SinkMutex());
    LogSink* previous = CurrentSink();
    CurrentSink() = sink;
    return previous;
}

void StderrLogSink::Write(LogLevel level, std::string_view text) {
    // A string_view need not end in a null byte, so its length is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
}

LogCapture::LogCapture() : previous_(Log::SetSink(this)) {}

// Captures must end in reverse order of creation. With A, then B, ending B restores A; ending A
// first would let B reinstall a destroyed sink.
LogCapture::~LogCapture() {
    Log::SetSink(previous_);
}

void LogCapture::Write(LogLevel level, std::string_view text) {
    // A lock of its own, because the reading methods do not take the sink mutex that Log::Write
    // holds.
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& line : lines_)
        texts.push_back(line.text);
    return texts;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& line : lines_) {
        if (line.level == level) texts.push_back(line.text);
    }
    return texts;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Matches whole lines only: "pump" does not count a line "A pump failed".
size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (const auto& line : lines_) {
        if (line.text == text) ++count;
    }
    return count;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace silkline
