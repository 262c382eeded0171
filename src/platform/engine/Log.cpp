/*
 * Sends log lines to up to three places: the innermost capture, stderr and a size-capped file.
 * Write does the whole trip under one mutex in a process-wide state, which the setters and
 * LogCapture lock too, so threads cannot interleave their lines. Captures form a chain through
 * outer_, with the state pointing at the newest.
 */
#include "platform/engine/Log.h"

#include "platform/engine/CappedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <system_error>

namespace {

struct LogState {
    std::mutex mutex;
    CappedFile file;
    bool fileFailing = false;  // said once; quiet until a line gets through again
    bool toStderr = true;
    LogLevel minLevel = LogLevel::Info;
    LogCapture* capture = nullptr;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Recorded before the level check, so a capture sees an Info line even when minLevel is Error.
    if (s.capture != nullptr) { s.capture->entries_.push_back({level, std::string(text)}); }
    if (level < s.minLevel) return;
    if (s.toStderr && s.capture == nullptr) { std::cerr << Prefix(level) << text << '\n'; }
    if (!s.file.IsSet()) return;
    std::string line = Prefix(level);
    line.append(text);
    line += '\n';
    // A line about the file itself: to stderr and the capture, never into the file.
    const auto aside = [&s](LogLevel asideLevel, const std::string& asideText) {
        if (s.capture != nullptr) s.capture->entries_.push_back({asideLevel, asideText});
        if (s.toStderr && s.capture == nullptr) std::cerr << Prefix(asideLevel) << asideText << '\n';
    };
    const Expected<> written = s.file.Append(line);
    if (const std::string problem = s.file.TakeRotationProblem(); !problem.empty())
        aside(LogLevel::Warning, "Log: " + problem);
    // Three failed lines and then a good one give one Error notice and one Info notice: the flag
    // goes up at the first failure and down at the next success. These notices skip the minLevel
    // check.
    if (written) {
        if (s.fileFailing) aside(LogLevel::Info, "Log: writing to " + s.file.Path().string() + " again");
        s.fileFailing = false;
    } else if (!s.fileFailing) {
        s.fileFailing = true;
        aside(LogLevel::Error,
              "Log: cannot write " + s.file.Path().string() + " (" + written.Why() +
                  "); its lines are dropped until it can be written again");
    }
}

bool Log::SetFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    LogState& s = State();
    std::string error;
    {
        std::lock_guard lock(s.mutex);
        s.fileFailing = false;
        // The old file is let go first, so an empty path and a failed open both leave file logging
        // off.
        s.file = CappedFile();
        if (path.empty()) return true;
        CappedFile file(path, maxBytes);
        const Expected<> opened = file.Open();
        if (opened) {
            s.file = std::move(file);
            return true;
        }
        error = opened.Why();
    }
    // Called after the lock's block has ended: Error goes through Write, which takes the same
    // non-recursive mutex and could deadlock here.
    Error("Cannot open the log file " + path.string() + " (" + error + "); logging to stderr only");
    return false;
}

void Log::SetStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}

void Log::SetMinLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minLevel = level;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    outer_ = State().capture;
    State().capture = this;
}

LogCapture::~LogCapture() {
    // Puts the previously active capture back, so nested captures must end in reverse order of
    // creation, as scoped locals do.
    std::lock_guard lock(State().mutex);
    State().capture = outer_;
}

std::vector<LogEntry> LogCapture::Entries() const {
    // The copy is made under the lock, because another thread may append while the caller reads.
    std::lock_guard lock(State().mutex);
    return entries_;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(State().mutex);
    for (const auto& e : entries_) {
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    }
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(State().mutex);
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.level == level ? 1 : 0;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(State().mutex);
    entries_.clear();
}
