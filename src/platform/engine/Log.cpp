#include "platform/engine/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <system_error>

namespace {
namespace fs = std::filesystem;

// The log's file: appended to, capped and rotated once.
class LogFile {
public:
    bool IsOpen() const { return !path_.empty(); }
    const fs::path& Path() const { return path_; }

    bool Start(const fs::path& path, std::uintmax_t maxBytes, std::string& error) {
        Stop();
        path_ = path;
        maxBytes_ = maxBytes;
        if (Open(error)) return true;
        path_.clear();
        return false;
    }
    void Stop() {
        out_.close();
        out_.clear();
        path_.clear();
    }

    // False, with the reason, when the line could not be written (it is then lost, and
    // the file is opened afresh for the next one).
    bool Append(const std::string& line, std::string& error) {
        if (!out_.is_open() && !Open(error)) return false;
        if (bytes_ > 0 && bytes_ + line.size() > maxBytes_ && !Rotate(error)) return false;
        if (endsMidLine_) out_.put('\n');
        out_.write(line.data(), static_cast<std::streamsize>(line.size()));
        out_.flush();
        if (!out_) {
            error = std::strerror(errno);
            out_.close();
            out_.clear();
            return false;
        }
        bytes_ += line.size() + (endsMidLine_ ? 1 : 0);
        endsMidLine_ = false;
        return true;
    }

private:
    bool Open(std::string& error) {
        out_.clear();
        errno = 0;
        out_.open(path_, std::ios::binary | std::ios::app);
        if (!out_.is_open()) {
            error = errno != 0 ? std::strerror(errno) : "cannot open it";
            out_.clear();
            return false;
        }
        std::error_code ec;
        const std::uintmax_t size = fs::is_regular_file(path_, ec) ? fs::file_size(path_, ec) : 0;
        bytes_ = ec ? 0 : size;
        endsMidLine_ = false;
        if (bytes_ > 0) {
            std::ifstream last(path_, std::ios::binary);
            char c = '\n';
            if (last.seekg(-1, std::ios::end)) last.get(c);
            endsMidLine_ = c != '\n';
        }
        return true;
    }

    bool Rotate(std::string& error) {
        out_.close();
        out_.clear();
        std::error_code ec;
        // Only a plain file is moved aside (never a device someone pointed the log at).
        fs::path rotated = path_;
        rotated += ".1";
        if (fs::is_regular_file(path_, ec)) fs::rename(path_, rotated, ec);
        // Keeping the cap matters more than the old lines: when it cannot be moved aside,
        // the file starts over in place.
        out_.open(path_, std::ios::binary | (ec ? std::ios::trunc : std::ios::app));
        if (!out_.is_open()) {
            error = std::strerror(errno);
            out_.clear();
            return false;
        }
        bytes_ = 0;
        endsMidLine_ = false;
        return true;
    }

    fs::path path_;
    std::uintmax_t maxBytes_ = Log::kDefaultMaxFileBytes;
    std::ofstream out_;
    std::uintmax_t bytes_ = 0;
    bool endsMidLine_ = false;  // the file's last line has no line break (a cut write)
};

struct LogState {
    std::mutex mutex;
    LogFile file;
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
    if (s.capture != nullptr) { s.capture->entries_.push_back({level, std::string(text)}); }
    if (level < s.minLevel) return;
    if (s.toStderr && s.capture == nullptr) { std::cerr << Prefix(level) << text << '\n'; }
    if (!s.file.IsOpen()) return;
    std::string line = Prefix(level);
    line.append(text);
    line += '\n';
    // A line about the file itself: to stderr and the capture, never into the file.
    const auto aside = [&s](LogLevel asideLevel, const std::string& asideText) {
        if (s.capture != nullptr) s.capture->entries_.push_back({asideLevel, asideText});
        if (s.toStderr && s.capture == nullptr) std::cerr << Prefix(asideLevel) << asideText << '\n';
    };
    std::string error;
    if (s.file.Append(line, error)) {
        if (s.fileFailing) aside(LogLevel::Info, "Log: writing to " + s.file.Path().string() + " again");
        s.fileFailing = false;
    } else if (!s.fileFailing) {
        s.fileFailing = true;
        aside(LogLevel::Error,
              "Log: cannot write " + s.file.Path().string() + " (" + error +
                  "); its lines are dropped until it can be written again");
    }
}

bool Log::SetFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    LogState& s = State();
    std::string error;
    {
        std::lock_guard lock(s.mutex);
        s.fileFailing = false;
        s.file.Stop();
        if (path.empty()) return true;
        if (s.file.Start(path, maxBytes, error)) return true;
    }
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
