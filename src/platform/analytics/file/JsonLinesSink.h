// The desktop analytics backend: one JSON object per event, appended to analytics.jsonl in
// the data folder, so events can be read (and grepped) after a session.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "platform/analytics/Analytics.h"
#include "platform/engine/CappedFile.h"

class JsonLinesSink : public AnalyticsSink {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kRotatedFileName = "analytics.jsonl.1";
    static constexpr std::uintmax_t kDefaultMaxBytes = CappedFile::kDefaultMaxBytes;

    // Writes into folder/analytics.jsonl (the folder is created when missing). The clock
    // stamps each event (tests pass a fixed one). Before a line would take the file past
    // maxBytes, the file becomes analytics.jsonl.1 (replacing an older one) and a fresh file
    // is started, so the two files together stay near 2 × maxBytes.
    JsonLinesSink(std::filesystem::path folder, Clock clock, std::uintmax_t maxBytes = kDefaultMaxBytes);
    // The system clock.
    explicit JsonLinesSink(std::filesystem::path folder);

    // Never throws. When the file cannot be written the event is dropped and one error is
    // logged; the next failures stay quiet until a write succeeds again.
    void CustomEvent(const std::string& name, const AnalyticsParams& params) override;

    std::filesystem::path FilePath() const { return folder_ / kFileName; }
    std::filesystem::path RotatedFilePath() const { return folder_ / kRotatedFileName; }

private:
    std::filesystem::path folder_;
    Clock clock_;

    std::mutex mutex_;
    CappedFile file_;  // flushed per event: a crash loses nothing reported before it
    bool failing_ = false;
};
