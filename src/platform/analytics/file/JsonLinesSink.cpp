/*
 * Each event becomes one line of JSON appended to a size-capped file. CustomEvent formats the line
 * first, then holds the mutex for the append and for failing_, which remembers whether the last
 * attempt failed. That flag turns a run of failures into one error, and the first success after it
 * into one "again" message.
 */
#include "platform/analytics/file/JsonLinesSink.h"

#include <utility>

#include "platform/analytics/AnalyticsJson.h"
#include "platform/engine/Log.h"

// file_ is built from folder_, so folder_ must stay declared before it.
JsonLinesSink::JsonLinesSink(std::filesystem::path folder, Clock clock, std::uintmax_t maxBytes)
    : folder_(std::move(folder)), clock_(std::move(clock)), file_(folder_ / kFileName, maxBytes) {}

JsonLinesSink::JsonLinesSink(std::filesystem::path folder)
    : JsonLinesSink(std::move(folder), [] { return std::chrono::system_clock::now(); }) {}

void JsonLinesSink::CustomEvent(const std::string& name, const AnalyticsParams& params) {
    std::string error;
    bool written = false;
    try {
        const std::string line = AnalyticsJson::EventLine(clock_(), name, params) + "\n";
        std::lock_guard lock(mutex_);
        const Expected<> appended = file_.Append(line);
        if (const std::string problem = file_.TakeRotationProblem(); !problem.empty())
            Log::Warning("Analytics: " + problem);
        written = appended.Ok();
        if (!written) error = appended.Why();
        if (written) {
            if (failing_) Log::Info("Analytics: writing to " + FilePath().string() + " again");
            failing_ = false;
            return;
        }
        if (failing_) return;
        failing_ = true;
    } catch (const std::exception& e) {
        // Out of memory or a throwing clock: analytics must not take the game down.
        error = e.what();
        // The try block's lock was released as the exception left it, so locking again here cannot
        // deadlock.
        std::lock_guard lock(mutex_);
        if (failing_) return;
        failing_ = true;
    }
    Log::Error("Analytics: cannot write " + FilePath().string() + " (" + error +
               "); events are dropped until it can be written again");
}
