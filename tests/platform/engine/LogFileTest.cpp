// The log's file: capped and rotated once, no line glued onto a cut one, a failing file
// said once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/Log.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every line of a log file is whole: it starts with a level and ends with a line break.
void ExpectWholeLines(const std::string& text) {
    ASSERT_TRUE(text.empty() || text.back() == '\n');
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        const std::string line = text.substr(from, end - from);
        EXPECT_EQ(line.rfind("[info] move ", 0), 0u) << line;
        from = end + 1;
    }
}

struct FileLog {
    LogCapture quiet;  // keeps stderr clean; the file is written all the same
    ~FileLog() { Log::SetFile({}); }
};

TEST(LogFileTest, TheFileIsCappedAndRotatedOnce) {
    TempFolder dir;
    FileLog scope;
    const fs::path file = dir.Path() / "mirabloc.log";
    constexpr std::uintmax_t kCap = 1000;
    ASSERT_TRUE(Log::SetFile(file, kCap));
    for (int i = 0; i < 500; ++i) Log::Info("move " + std::to_string(i) + " scored 40");
    Log::SetFile({});

    const std::string current = Read(file), rotated = Read(dir.Path() / "mirabloc.log.1");
    EXPECT_LE(current.size(), kCap);
    EXPECT_LE(rotated.size(), kCap);
    EXPECT_GT(rotated.size(), kCap - 40);  // it was full when it was moved aside
    EXPECT_FALSE(fs::exists(dir.Path() / "mirabloc.log.2"));
    ExpectWholeLines(current);
    ExpectWholeLines(rotated);
    EXPECT_NE(current.find("move 499 "), std::string::npos);  // the newest lines are kept
    EXPECT_EQ(rotated.find("move 0 "), std::string::npos);    // the oldest are gone
    // A new run goes on where the old one stopped, still within the cap.
    ASSERT_TRUE(Log::SetFile(file, kCap));
    for (int i = 500; i < 520; ++i) Log::Info("move " + std::to_string(i) + " scored 40");
    Log::SetFile({});
    EXPECT_LE(fs::file_size(file), kCap);
    EXPECT_NE(Read(file).find("move 519 "), std::string::npos);
}

TEST(LogFileTest, ALineCutShortIsNotGluedOntoTheNext) {
    TempFolder dir;
    FileLog scope;
    const fs::path file = dir.Path() / "mirabloc.log";
    std::ofstream(file, std::ios::binary) << "[info] move 1 scored 40\n[info] move 2 sco";
    ASSERT_TRUE(Log::SetFile(file));
    Log::Info("move 3 scored 40");
    Log::SetFile({});
    EXPECT_EQ(Read(file), "[info] move 1 scored 40\n[info] move 2 sco\n[info] move 3 scored 40\n");
}

TEST(LogFileTest, AFileThatCannotBeWrittenIsSaidOnce) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to stand for a full disk";
    FileLog scope;
    ASSERT_TRUE(Log::SetFile("/dev/full"));
    LogCapture log;
    for (int i = 0; i < 5; ++i) Log::Info("move " + std::to_string(i));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write /dev/full")) << log.Entries().back().text;
    EXPECT_EQ(log.Count(LogLevel::Info), 5u);  // the lines themselves still reach the log
    Log::SetFile({});
    EXPECT_TRUE(fs::exists("/dev/full"));
}
}  // namespace
