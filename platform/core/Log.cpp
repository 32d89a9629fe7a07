/*
 * Sends each log line to one process-wide sink and turns foreign text into something that fits on
 * a line. The current sink is a single pointer behind a mutex, where null stands for standard
 * error, and both writing a line and swapping the sink take that mutex. A capture puts itself in
 * as the sink when built and puts the former one back when destroyed, so nested captures must end
 * in reverse order.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace silkline {

namespace {

// A function-local static is built on first use, so logging also works from the constructors of
// other globals.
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

// The length of the well-formed UTF-8 sequence at `at` (overlong forms, surrogates and values
// past U+10FFFF are not), or 0.
size_t Utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    size_t length = 0;
    // Only the second byte's range depends on the first: E0 80 would be overlong, ED A0 starts a
    // surrogate and F4 90 is already past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0) low = 0xA0;
        if (first == 0xED) high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0) low = 0x90;
        if (first == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    const unsigned char second = byte(at + 1);
    if (second < low || second > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    return length;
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
    // The lock is held while the sink runs, so a sink must not log or swap sinks from its own
    // Write: the mutex is not recursive.
    std::lock_guard lock(SinkMutex());
    LogSink* sink = CurrentSink();
    (sink ? *sink : static_cast<LogSink&>(DefaultSink())).Write(level, text);
}

std::string Log::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
            ++at;
            continue;
        }
        // A malformed sequence costs one byte at a time: E2 82 followed by 'A' becomes \xe2\x82A,
        // and the 'A' survives.
        if (byte >= 0x80) {
            if (const size_t length = Utf8Length(text, at)) {
                out.append(text.substr(at, length));
                at += length;
                continue;
            }
        }
        switch (byte) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\x";
                // High digit first: byte 0x1B gives 1, then b.
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
            }
        }
        ++at;
    }
    return out;
}

LogSink* Log::SetSink(LogSink* sink) {
    std::lock_guard lock(SinkMutex());
    LogSink* previous = CurrentSink();
    CurrentSink() = sink;
    return previous;
}

void StderrLogSink::Write(LogLevel level, std::string_view text) {
    // The view need not end in a null byte, so its length goes along as the precision, which
    // printf takes as an int.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
}

// Lines may arrive from other threads as soon as this call installs the sink; previous_ is
// declared last, so the mutex and the list already exist.
LogCapture::LogCapture() : previous_(Log::SetSink(this)) {}

LogCapture::~LogCapture() {
    Log::SetSink(previous_);
}

void LogCapture::Write(LogLevel level, std::string_view text) {
    // The log's own lock does not cover the readers below, which may run while another thread
    // logs.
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
    // Takes no lock here, since Count locks the same non-recursive mutex.
    return Count(text) > 0;
}

size_t LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (const auto& line : lines_) {
        // The whole line must match, not a part of it.
        if (line.text == text) ++count;
    }
    return count;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace silkline
