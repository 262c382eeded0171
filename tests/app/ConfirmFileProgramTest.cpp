// The bot's confirm file (--confirm-file), which the kill rounds of the CI read: one line
// at the settled start and one per move, each the record the store held then, and the same
// lines again for the same seed and folder (the check plays a round again to learn the
// record of the move after the last confirmed one).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "gameflow/DataSaveCodec.h"
#include "support/TempFolder.h"

namespace {
using programtest::Mirabloc;

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string BotRun(const TempFolder& dir, const std::string& folder, const std::string& confirm, int moves,
                   const std::string& dump) {
    return "--headless --scene Game --seed 9 --ads instant --window 120x214 --data-dir " +
        (dir.Path() / folder).string() + " --bot " + std::to_string(moves) + " --confirm-file " + confirm +
        " --dump-at-exit " + dump;
}

TEST(ConfirmFileProgram, EveryMoveIsConfirmedWithTheStoredRecordAndRepeatsForTheSeed) {
    TempFolder dir("confirm-file");
    const std::string c1 = dir.Path() / "c1.txt", c2 = dir.Path() / "c2.txt";
    const std::string a = dir.Path() / "a.json", b = dir.Path() / "b.json";
    auto run = Mirabloc(BotRun(dir, "d1", c1, 80, a));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::vector<std::string> lines = Lines(c1);
    ASSERT_EQ(lines.size(), 81u) << "the settled start, then each of 80 moves";
    std::set<std::string> records;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string prefix = std::to_string(i) + " ";
        ASSERT_EQ(lines[i].rfind(prefix, 0), 0u) << lines[i].substr(0, 20);
        const std::string record = lines[i].substr(prefix.size());
        auto decoded = DataSaveCodec::FromBase64(record);
        ASSERT_TRUE(decoded) << "line " << i << ": " << decoded.Reason();
        records.insert(record);
    }
    EXPECT_GT(records.size(), 40u) << "the moves change the stored record";

    // The last line is what the store held when the run ended.
    const nlohmann::json dump = nlohmann::json::parse(std::ifstream(a));
    const nlohmann::json& stored = dump["progress"]["progressStored"];
    auto last = DataSaveCodec::FromBase64(lines.back().substr(lines.back().find(' ') + 1));
    ASSERT_TRUE(last);
    EXPECT_EQ(stored["score"], last->record.score);
    EXPECT_EQ(stored["bestScore"], last->record.bestScore);
    EXPECT_EQ(stored["countLaunch"], last->record.countLaunch);

    // Fewer moves from the same start: the same lines, as far as they go.
    auto again = Mirabloc(BotRun(dir, "d2", c2, 50, b));
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const std::vector<std::string> replayed = Lines(c2);
    ASSERT_EQ(replayed.size(), 51u);
    for (std::size_t i = 0; i < replayed.size(); ++i) EXPECT_EQ(replayed[i], lines[i]) << "line " << i;

    // A confirm file that cannot be opened stops the run before it begins.
    auto bad = Mirabloc(BotRun(dir, "d3", (dir.Path() / "no" / "such" / "c.txt").string(), 5, b));
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
    EXPECT_NE(bad.output.find("--confirm-file: cannot open"), std::string::npos) << bad.output;
}

}  // namespace
