// An append-only text file of lines with a size cap: before a line would take the file past
// the cap, the file becomes "<name>.1" (replacing an older one) and a fresh file starts, so
// both together stay near twice the cap. Every line is flushed as it is written, so a crash
// loses nothing written before it. A write cut short (a full disk) leaves half a line; the
// next line starts on a line of its own, so only the cut one is lost. The log and the
// analytics file are kept this way. Not thread-safe: the owner locks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/engine/Expected.h"

class CappedFile {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;

    CappedFile() = default;
    CappedFile(std::filesystem::path path, std::uintmax_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path RotatedPath() const;
    bool IsSet() const { return !path_.empty(); }

    // Writes the line (which should end with '\n'). The file and its folder are made on
    // the first write. A failure loses this line only: the next write opens the file anew.
    Expected<> Append(const std::string& line);
    // Opens the file now (Append does it when needed), to learn early whether it can be.
    Expected<> Open();
    // Closes the file; the next Append opens it again.
    void Close();
    // Set when the last rotation could not move the file aside and started it afresh in
    // place instead (keeping the cap matters more than the old lines); cleared by reading.
    std::string TakeRotationProblem();

private:
    Expected<> Rotate();

    std::filesystem::path path_;
    std::uintmax_t maxBytes_ = kDefaultMaxBytes;
    std::ofstream out_;
    std::uintmax_t bytes_ = 0;
    bool endsMidLine_ = false;  // the file's last line has no line break (a cut write)
    std::string rotationProblem_;
};
