#include "platform/analytics/file/JsonLinesSink.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/analytics/AnalyticsJson.h"
#include "platform/engine/Log.h"

JsonLinesSink::JsonLinesSink(std::filesystem::path folder, Clock clock, std::uintmax_t maxBytes)
    : folder_(std::move(folder)), clock_(std::move(clock)), maxBytes_(maxBytes) {}

JsonLinesSink::JsonLinesSink(std::filesystem::path folder)
    : JsonLinesSink(std::move(folder), [] { return std::chrono::system_clock::now(); }) {}

void JsonLinesSink::CustomEvent(const std::string& name, const AnalyticsParams& params) {
    std::string error;
    bool written = false;
    try {
        const std::string line = AnalyticsJson::EventLine(clock_(), name, params) + "\n";
        std::lock_guard lock(mutex_);
        written = Append(line, error);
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
        std::lock_guard lock(mutex_);
        if (failing_) return;
        failing_ = true;
    }
    Log::Error("Analytics: cannot write " + FilePath().string() + " (" + error +
               "); events are dropped until it can be written again");
}

bool JsonLinesSink::Append(const std::string& line, std::string& error) {
    if (!file_.is_open() && !Open(error)) return false;
    if (fileBytes_ > 0 && fileBytes_ + line.size() > maxBytes_ && !Rotate(error)) return false;
    // A write cut short (a full disk) leaves half a line; the next event starts on a line of
    // its own so that only the cut one is lost.
    if (endsMidLine_) file_.put('\n');
    file_.write(line.data(), static_cast<std::streamsize>(line.size()));
    // Flushed per event: a crash loses nothing that was reported before it.
    file_.flush();
    if (!file_) {
        error = std::strerror(errno);
        // Reopen on the next event, which also re-reads the size of what got written.
        file_.close();
        file_.clear();
        return false;
    }
    fileBytes_ += line.size() + (endsMidLine_ ? 1 : 0);
    endsMidLine_ = false;
    return true;
}

bool JsonLinesSink::Open(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    file_.clear();
    file_.open(FilePath(), std::ios::binary | std::ios::app);
    if (!file_.is_open()) {
        error = std::strerror(errno);
        file_.clear();
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(FilePath(), ec);
    fileBytes_ = ec ? 0 : size;
    endsMidLine_ = false;
    if (fileBytes_ > 0) {
        std::ifstream last(FilePath(), std::ios::binary);
        char c = '\n';
        if (last.seekg(-1, std::ios::end)) last.get(c);
        endsMidLine_ = c != '\n';
    }
    return true;
}

bool JsonLinesSink::Rotate(std::string& error) {
    file_.close();
    file_.clear();
    std::error_code ec;
    std::filesystem::rename(FilePath(), RotatedFilePath(), ec);
    if (ec) {
        // Keeping the cap matters more than the old events: start over in place.
        Log::Warning("Analytics: cannot rename " + FilePath().string() + " to " + RotatedFilePath().string() + " (" +
                     ec.message() + "); starting it afresh");
        file_.open(FilePath(), std::ios::binary | std::ios::trunc);
    } else {
        file_.open(FilePath(), std::ios::binary | std::ios::app);
    }
    if (!file_.is_open()) {
        error = std::strerror(errno);
        file_.clear();
        return false;
    }
    fileBytes_ = 0;
    endsMidLine_ = false;
    return true;
}
