// A recorded run replays to the same game: the program records a scripted session (and a
// bot session), a headless replay of the recording ends in the same dump, and a recording
// of the replay is the recording again.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "ProgramRun.h"
#include "support/TempFolder.h"

namespace {
using programtest::Mirabloc;

// Tests the recorder by comparing files: one run records a session and dumps its final state, a
// second run plays the recording on a data folder of its own, and the two dumps must match. The
// separate folders keep anything saved by the first run from helping the second. Text passes
// through Read, which gives an empty string for a file that cannot be opened; Dump then throws
// while parsing it, which fails the test.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The dump without "sounds": only a script run keeps the sounds played (a bot run does not).
nlohmann::json Dump(const std::string& path) {
    nlohmann::json j = nlohmann::json::parse(Read(path));
    j.erase("sounds");
    return j;
}

// The lines of a recording that are not comments.
std::string Commands(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    // Blank lines are dropped too, and a line counts as a comment only when '#' is its first
    // character. Each kept line gets a newline back, so a missing one at the end of a file makes
    // no difference.
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') out += line + "\n";
    return out;
}
}  // namespace

TEST(RecordReplayProgram, AScriptedSessionReplaysToTheSameDumpAndRecordsTheSameAgain) {
    TempFolder dir("record-replay");
    const std::string script = dir.Path() / "session.txt";
    // Mixes board presses, a button, a clock move, a trip to the background and the back key, so
    // the recording has to carry more than pointer input.
    std::ofstream(script) << "frames 10\npress-cell 0 0\ndrag-cell 0 1\ndrag-cell 1 1\ndrag-cell 2 1\nrelease\n"
                             "frames 20\ntap-action boost_1\npress-cell 5 5\nrelease\nframes 5\nclock +900\n"
                             "pause\nresume\nframes 3\ntap-action pause_resume\nkey back\nframes 40\n"
                             "tap-action exit_screen_continue\nframes 30\n";
    const std::string rec1 = dir.Path() / "rec1.txt", rec2 = dir.Path() / "rec2.txt";
    const std::string a = dir.Path() / "a.json", b = dir.Path() / "b.json";
    auto first = Mirabloc("--headless --scene Game --seed 5 --data-dir " + (dir.Path() / "d1").string() + " --script " +
                          script + " --record " + rec1 + " --dump-at-exit " + a);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string recorded = Read(rec1);
    // The recording carries its own seed, which is why the replay below is started without --seed.
    EXPECT_NE(recorded.find("seed 5\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("pointer-down "), std::string::npos);
    EXPECT_NE(recorded.find("app-pause\n"), std::string::npos);
    EXPECT_NE(recorded.find("back-key\n"), std::string::npos);
    // The script's "clock +900" comes back with three decimals, so the recorder writes its own
    // form of a command and does not copy the script's text.
    EXPECT_NE(recorded.find("clock +900.000\n"), std::string::npos) << "the clock move the game read";

    auto replay = Mirabloc("--headless --data-dir " + (dir.Path() / "d2").string() + " --script " + rec1 +
                           " --record " + rec2 + " --dump-at-exit " + b);
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    const nlohmann::json da = Dump(a), db = Dump(b);
    // The last comparison covers everything; the frame and the board come first so that a mismatch
    // there shows up in a short message.
    EXPECT_EQ(da["frame"], db["frame"]);
    EXPECT_EQ(da["board"], db["board"]);
    EXPECT_EQ(da, db);
    // Compares commands only, so the comment lines of the two recordings may differ.
    EXPECT_EQ(Commands(recorded), Commands(Read(rec2))) << "a replay records what it replays";
}

TEST(RecordReplayProgram, ABotSessionReplaysToTheSameDump) {
    TempFolder dir("record-bot");
    const std::string rec = dir.Path() / "bot.txt";
    const std::string a = dir.Path() / "a.json", b = dir.Path() / "b.json";
    auto run = Mirabloc("--headless --scene Game --seed 11 --data-dir " + (dir.Path() / "d1").string() +
                        " --bot 150 --record " + rec + " --dump-at-exit " + a);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("bot: 150 moves on seed 11"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("time per move: median"), std::string::npos) << run.output;
    // Runs without --bot: the bot's moves reach this game only as the input stored in the
    // recording.
    auto replay =
        Mirabloc("--headless --data-dir " + (dir.Path() / "d2").string() + " --script " + rec + " --dump-at-exit " + b);
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_EQ(Dump(a), Dump(b));

    // A seed on the command line that contradicts the recording's is refused, not overridden
    // either way: 12 against 11 ends with 3, the code for a failing script, and the message names
    // the recorded seed.
    auto clash = Mirabloc("--headless --seed 12 --data-dir " + (dir.Path() / "d3").string() + " --script " + rec);
    EXPECT_EQ(clash.exitCode, 3) << clash.output;
    EXPECT_NE(clash.output.find("seed 11"), std::string::npos) << clash.output;
}
