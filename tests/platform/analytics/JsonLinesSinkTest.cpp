/*
 * Checks JsonLinesSink by letting it write real files in a temporary folder and reading them back.
 * Events are appended to analytics.jsonl, which moves to analytics.jsonl.1 when the size cap would
 * be passed. The files are read while a sink is still alive, so an event must have reached the
 * file by the time CustomEvent returns. Write failures are observed through the captured log,
 * since the sink reports them there and not to its caller.
 */
#include "platform/analytics/file/JsonLinesSink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"
#include "platform/engine/Log.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono;

const JsonLinesSink::Clock kFixedClock = [] { return sys_days{2025y / March / 1} + 12h; };

// A file that cannot be opened gives an empty list, so callers check the count before indexing. A
// last line without a newline still counts as a line.
std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// Parsing throws on a damaged line and so fails the test; use Lines where a damaged line is
// expected.
std::vector<nlohmann::json> Events(const fs::path& path) {
    std::vector<nlohmann::json> events;
    for (const auto& line : Lines(path)) events.push_back(nlohmann::json::parse(line));
    return events;
}

TEST(JsonLinesSinkTest, AppendsOneJsonLinePerEventAcrossSessions) {
    TempFolder temp;
    const fs::path folder = temp.Path() / "data" / "nested";  // made on first use
    {
        JsonLinesSink sink(folder, kFixedClock);
        sink.CustomEvent("click", {{"share", true}});
        // The line break in the text must be written as an escape. Written raw, it would cut this
        // event in two and parsing would fail.
        sink.CustomEvent("rate_us", {{"feedback_2", std::string("слишком \"много\"\nрекламы")}});
    }
    JsonLinesSink again(folder, kFixedClock);  // a later run adds to the same file
    again.CustomEvent("setup", {{"launch", 3}, {"vibro", false}});

    const auto events = Events(folder / "analytics.jsonl");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["time"], "2025-03-01T12:00:00.000Z");
    EXPECT_EQ(events[0]["event"], "click");
    EXPECT_EQ(events[0]["params"]["share"], true);
    EXPECT_EQ(events[1]["params"]["feedback_2"], "слишком \"много\"\nрекламы");
    EXPECT_EQ(events[2]["event"], "setup");
    EXPECT_EQ(events[2]["params"]["launch"], 3);
    EXPECT_FALSE(fs::exists(folder / "analytics.jsonl.1"));
}

TEST(JsonLinesSinkTest, RotatesBeforeTheCapKeepingOnePreviousFile) {
    TempFolder temp;
    constexpr std::uintmax_t kCap = 400;
    auto send = [&](JsonLinesSink& sink, int from, int to) {
        for (int i = from; i < to; ++i) sink.CustomEvent("ads", {{"n", i}});
    };
    // Each line is about 70 bytes: 40 of them rotate several times.
    {
        JsonLinesSink sink(temp.Path(), kFixedClock, kCap);
        send(sink, 0, 40);
    }
    // A new session counts what is already on disk against the cap.
    JsonLinesSink sink(temp.Path(), kFixedClock, kCap);
    send(sink, 40, 45);

    const fs::path current = temp.Path() / "analytics.jsonl";
    const fs::path previous = temp.Path() / "analytics.jsonl.1";
    ASSERT_TRUE(fs::exists(previous));
    EXPECT_LE(fs::file_size(current), kCap);
    EXPECT_LE(fs::file_size(previous), kCap);
    // The two files hold the latest events, oldest first, with none missing in between.
    std::vector<int> kept;
    for (const auto& path : {previous, current}) {
        for (const auto& e : Events(path)) kept.push_back(e["params"]["n"]);
    }
    // At about 70 bytes a line, five lines fit in 400 bytes and a sixth does not. Six or more kept
    // events therefore mean that both files contribute.
    ASSERT_GE(kept.size(), 6u);
    // The last event sent is 44, so with 10 kept the first must be 45 - 10 = 35 and the last 45 -
    // 1 = 44. A gap, a repeat or swapped files would break the sequence.
    for (std::size_t i = 0; i < kept.size(); ++i) { EXPECT_EQ(kept[i], 45 - static_cast<int>(kept.size() - i)); }
}

TEST(JsonLinesSinkTest, AFullDiskIsLoggedOnceAndWritingResumesAfterwards) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fill";
    TempFolder temp;
    const fs::path file = temp.Path() / "analytics.jsonl";
    // /dev/full can be opened, but writes to it fail as on a full disk. The link puts it under the
    // name the sink uses, so the failure comes from writing and not from opening.
    fs::create_symlink("/dev/full", file);

    LogCapture log;
    JsonLinesSink sink(temp.Path(), kFixedClock);
    for (int i = 0; i < 5; ++i) sink.CustomEvent("click", {{"more", true}});
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Analytics: cannot write"));

    // This removes the link, not the device. The sink has to open the path again to create a real
    // file; a stream kept open on the device would go on failing.
    fs::remove(file);  // space again
    sink.CustomEvent("click", {{"policy", true}});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "again"));
    const auto events = Events(file);
    // Just one event is expected: the five that failed are dropped, not held back and written
    // later.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"]["policy"], true);
}

TEST(JsonLinesSinkTest, AnUnusableFolderDropsEventsWithOneError) {
    TempFolder temp;
    const fs::path notAFolder = temp.Path() / "data";
    std::ofstream(notAFolder) << "a file where the data folder should be";
    LogCapture log;
    // The capture is already running here, so the single error is counted whether it comes from
    // the constructor or from the first event.
    JsonLinesSink sink(notAFolder, kFixedClock);
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(sink.CustomEvent("setup", {{"sound", true}}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(JsonLinesSinkTest, ALineCutShortByAnEarlierRunStaysApart) {
    TempFolder temp;
    const fs::path file = temp.Path() / "analytics.jsonl";
    std::ofstream(file, std::ios::binary) << R"({"time": "2025-03-01T11:00:00.000Z", "ev)";
    JsonLinesSink sink(temp.Path(), kFixedClock);
    sink.CustomEvent("result", {});
    sink.CustomEvent("result", {{"n", 2}});
    const auto lines = Lines(file);
    // The sink must end the unfinished line before its first event, or that event would be glued
    // to the fragment and only two lines would remain. Exactly three also shows that no blank line
    // is added before later events.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(nlohmann::json::accept(lines[0]));
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "result");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["n"], 2);
}

TEST(JsonLinesSinkTest, EventsFromSeveralThreadsStayWholeLines) {
    TempFolder temp;
    // The cap is 1 MiB. The 4 x 250 lines stay under 150 bytes apiece, about 150 KB together, so
    // nothing rotates and all are found in one file.
    JsonLinesSink sink(temp.Path(), kFixedClock, 1 << 20);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&sink, t] {
            for (int i = 0; i < 250; ++i) {
                sink.CustomEvent("ads", {{"thread", t}, {"reward", std::string(40, 'x')}});
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const auto lines = Lines(temp.Path() / "analytics.jsonl");
    // The count catches lost events, and parsing the lines catches writes from two threads that
    // ran into each other.
    ASSERT_EQ(lines.size(), 1000u);
    for (const auto& line : lines) ASSERT_TRUE(nlohmann::json::accept(line)) << line;
}
}  // namespace
