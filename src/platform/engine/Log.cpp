#include "platform/engine/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace {
struct LogState {
    std::mutex mutex;
    std::ofstream file;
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
    if (s.capture != nullptr) { s.capture->entries_.push_back({level, std::string(text)}); }
    if (level < s.minLevel) return;
    if (s.toStderr && s.capture == nullptr) { std::cerr << Prefix(level) << text << '\n'; }
    if (s.file.is_open()) {
        s.file << Prefix(level) << text << '\n';
        s.file.flush();
    }
}

bool Log::SetFile(const std::filesystem::path& path) {
    LogState& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (s.file.is_open()) s.file.close();
        if (path.empty()) return true;
        s.file.open(path, std::ios::app);
        if (s.file.is_open()) return true;
    }
    Error("Cannot open the log file " + path.string() + "; logging to stderr only");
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
    std::lock_guard lock(State().mutex);
    State().capture = outer_;
}

std::vector<LogEntry> LogCapture::Entries() const {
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
