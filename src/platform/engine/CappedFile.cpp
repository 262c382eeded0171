/*
 * Appends lines to a file and moves it aside when the next line would exceed the cap. Append
 * drives everything: it opens on demand, rotates if needed, writes, flushes and counts. bytes_ and
 * endsMidLine_ mirror the file on disk, so Open and Rotate must set both whenever they open the
 * stream.
 */
#include "platform/engine/CappedFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Meaningful only if errno was zeroed before the stream call, as the callers do; otherwise an
// older error could be reported.
std::string Reason(const char* fallback) { return errno != 0 ? std::strerror(errno) : fallback; }
}  // namespace

fs::path CappedFile::RotatedPath() const {
    fs::path rotated = path_;
    rotated += ".1";
    return rotated;
}

Expected<> CappedFile::Append(const std::string& line) {
    if (!out_.is_open()) {
        if (auto opened = Open(); !opened) return opened;
    }
    // With a cap of 100 and 90 bytes present, a line of 10 still fits and one of 11 rotates. An
    // empty file never rotates, so a line longer than the cap is written whole.
    if (bytes_ > 0 && bytes_ + line.size() > maxBytes_) {
        if (auto rotated = Rotate(); !rotated) return rotated;
    }
    if (endsMidLine_) out_.put('\n');
    errno = 0;
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    out_.flush();
    if (!out_) {
        const std::string why = Reason("the write failed");
        // Opened afresh by the next line, which also reads the size of what got written.
        Close();
        return Failure(why);
    }
    bytes_ += line.size() + (endsMidLine_ ? 1 : 0);
    endsMidLine_ = false;
    return {};
}

void CappedFile::Close() {
    out_.close();
    // Clears the error flags, which would otherwise make later writes on the reopened stream fail.
    out_.clear();
}

std::string CappedFile::TakeRotationProblem() { return std::exchange(rotationProblem_, {}); }

Expected<> CappedFile::Open() {
    if (out_.is_open()) return {};
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    if (ec) return Failure(ec.message());
    out_.clear();
    errno = 0;
    out_.open(path_, std::ios::binary | std::ios::app);
    if (!out_.is_open()) {
        const std::string why = Reason("cannot open it");
        out_.clear();
        return Failure(why);
    }
    // Anything but a regular file counts as empty, so a device is never rotated for its size on
    // opening.
    const std::uintmax_t size = fs::is_regular_file(path_, ec) ? fs::file_size(path_, ec) : 0;
    bytes_ = ec ? 0 : size;
    endsMidLine_ = false;
    if (bytes_ > 0) {
        std::ifstream last(path_, std::ios::binary);
        char c = '\n';
        // If the last byte cannot be read, c stays a line break and no extra one is written.
        if (last.seekg(-1, std::ios::end)) last.get(c);
        endsMidLine_ = c != '\n';
    }
    return {};
}

Expected<> CappedFile::Rotate() {
    Close();
    std::error_code ec;
    // Only a plain file is moved aside (never a device someone pointed the file at).
    if (fs::is_regular_file(path_, ec)) {
        fs::rename(path_, RotatedPath(), ec);
        if (ec)
            rotationProblem_ = "cannot rename " + path_.string() + " to " + RotatedPath().string() + " (" +
                ec.message() + "); starting it afresh";
    }
    errno = 0;
    // ec is still set after a failed rename, and truncating then enforces the cap. Otherwise the
    // file is opened for appending, which creates it anew after a successful rename.
    out_.open(path_, std::ios::binary | (ec ? std::ios::trunc : std::ios::app));
    if (!out_.is_open()) {
        const std::string why = Reason("cannot open it");
        out_.clear();
        return Failure(why);
    }
    bytes_ = 0;
    endsMidLine_ = false;
    return {};
}
