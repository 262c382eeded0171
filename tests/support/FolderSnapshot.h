// Every file directly in a folder, with its bytes and its last-write time. Compared with a
// later snapshot it tells whether anything in the folder was made, removed, written or
// touched, and names what. Files named in `skip` are left out.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

class FolderSnapshot {
public:
    explicit FolderSnapshot(const std::filesystem::path& folder, const std::set<std::string>& skip = {}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (skip.count(entry.path().filename().string())) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files_[entry.path().filename().string()] = {
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                std::filesystem::last_write_time(entry.path())};
        }
    }

    // Success when `later` holds the same files, each with the same bytes and write time.
    friend ::testing::AssertionResult NothingChanged(const FolderSnapshot& before, const FolderSnapshot& later) {
        std::string what;
        for (const auto& [name, file] : before.files_) {
            auto it = later.files_.find(name);
            if (it == later.files_.end())
                what += " " + name + " is gone;";
            else if (it->second.bytes != file.bytes)
                what += " " + name + " has other bytes;";
            else if (it->second.written != file.written)
                what += " " + name + " was written to;";
        }
        for (const auto& [name, file] : later.files_)
            if (!before.files_.count(name)) what += " " + name + " is new;";
        if (what.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the folder changed:" << what;
    }

private:
    struct File {
        std::string bytes;
        std::filesystem::file_time_type written;
    };
    std::map<std::string, File> files_;
};
