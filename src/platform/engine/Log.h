// The engine log: info, warning and error lines to stderr and, once the data folder is
// known, to a file there. Tests capture it with LogCapture. Texts are kept as they are
// (UTF-8, Russian included). Thread-safe: the ad SDK's worker threads may log too.
//
// The file is bounded: before a line would take it past its cap (1 MiB) it becomes
// <name>.1 (replacing an older one) and a fresh file starts, so the two stay near twice
// the cap. A line cut short by a full disk never glues onto the next one, and a file
// that cannot be written is said once (on stderr and to captures), not on every line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static constexpr std::uintmax_t kDefaultMaxFileBytes = 1024 * 1024;
    // Appends every later line to this file as well (empty path: stop). Returns false,
    // and logs why, when the file cannot be opened; the log then goes on without it.
    static bool SetFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kDefaultMaxFileBytes);
    static void SetStderr(bool on);  // on by default
    // Lines below this level are dropped (captures still see everything).
    static void SetMinLevel(LogLevel level);
};

// While alive, every log line is also recorded here, and nothing goes to stderr.
// Captures nest: the innermost one records.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // True when a line of this level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    std::vector<LogEntry> entries_;
    LogCapture* outer_ = nullptr;
};
