// The program where the machine is against it: a data folder it cannot write, a
// screenshot onto a folder, a long-running log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include "ProgramRun.h"

namespace fs = std::filesystem;

namespace {
using programtest::Mirabloc;
using programtest::ProgramRun;

// Plays the game twice on one data folder, first to fill it and then with its write permission
// gone, and judges the second run by its exit code, its messages and the folder's listing. The
// order matters: the store has to exist before the lock, and the rights come back before the
// checks. Everything lives in a folder named after the running test, emptied at the start and left
// in place at the end.
fs::path TestFolder() {
    const fs::path path =
        fs::path(MB_BINARY_DIR) / "test-app" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::error_code ec;
    // A run cut short while the folder was locked leaves entries that remove_all could not delete,
    // so the owner's rights come back first. The error code absorbs the failure when there is no
    // such folder yet.
    fs::permissions(path / "data", fs::perms::owner_all, ec);
    fs::remove_all(path);
    fs::create_directories(path);
    return path;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Not recursive. Comparing two listings shows files that were added, removed or resized.
std::map<std::string, std::uintmax_t> Listing(const fs::path& folder) {
    std::map<std::string, std::uintmax_t> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = e.is_regular_file() ? e.file_size() : 0;
    return files;
}

TEST(ProgramFaults, AReadOnlyDataFolderIsPlayedInMemoryAndSaysSoOnce) {
    const fs::path f = TestFolder();
    fs::path data = f / "data";
    ProgramRun first = Mirabloc("--headless --seed 3 --frames 5 --data-dir " + data.string());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(fs::exists(data / "store.sqlite"));
    fs::permissions(data,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    bool lockedByChmod = ::access(data.c_str(), W_OK) != 0;
    // Root writes through a read-only mode; a folder of /proc takes no new file from anyone.
    if (!lockedByChmod) data = "/proc/self/fdinfo";
    // The entries of /proc/self/fdinfo are the open descriptors of whichever process looks, so a
    // listing of it is no steady reference.
    const auto before = lockedByChmod ? Listing(data) : std::map<std::string, std::uintmax_t>{};

    ProgramRun r = Mirabloc("--headless --seed 3 --frames 30 --data-dir " + data.string());
    // Goes by f / "data", since data may point into /proc by now.
    fs::permissions(f / "data", fs::perms::owner_all);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Count(r.output, "nothing will be saved"), 1u) << r.output;
    EXPECT_NE(r.output.find("Data folder: cannot write into"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Cannot open the log file"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Analytics: cannot write"), std::string::npos) << r.output;
    if (lockedByChmod) { EXPECT_EQ(Listing(data), before) << "the read-only folder was written"; }
}
}  // namespace
