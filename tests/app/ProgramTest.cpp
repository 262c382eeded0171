// The program as a player or a script runs it: a headless replay, and what bad input does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/store/sqlite/SqliteStore.h"
#include "ProgramFolder.h"

namespace fs = std::filesystem;

namespace {
using programtest::Mirabloc;
using programtest::ProgramRun;

// Tests here start the built game as a separate process, mostly headless and steered by a command
// script, then judge its exit code, its printed text and the JSON dumps it wrote. A Folder empties
// its directory when constructed, so a test makes one before writing scripts and keeps it for all
// its runs; the directory stays afterwards. Runs given the same data folder share one store, which
// is how a later start sees what an earlier one saved.
struct Folder {
    fs::path path;
    Folder() {
        path = fs::path(MB_BINARY_DIR) / "test-app" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(path);
        fs::create_directories(path);
    }
    fs::path Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before the path is handed to a program run.
        std::ofstream(path / name) << text;
        return path / name;
    }
};

TEST(Program, HeadlessScriptWritesAScreenshotAndADump) {
    Folder f;
    const fs::path script = f.Write("run.txt",
                                    "frames 3\nscreenshot " + (f.path / "shot.png").string() + "\ndump " +
                                        (f.path / "dump.json").string() + "\nquit\n");
    ProgramRun r =
        Mirabloc("--headless --seed 5 --data-dir " + (f.path / "data").string() + " --script " + script.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(fs::exists(f.path / "shot.png"));
    // Only a lower bound on the size: an empty file fails, but the picture itself is not compared.
    EXPECT_GT(fs::file_size(f.path / "shot.png"), 1000u);
    std::ifstream in(f.path / "dump.json");
    nlohmann::json dump = nlohmann::json::parse(in);
    // Only the presence of each key is checked. A key whose value is null passes too, as
    // progressBackup is before any copy exists.
    for (const char* key : {"scene", "frame", "time", "unscaledTime", "timeScale", "buttons", "board", "progress",
                            "windows", "toast", "sounds", "analytics", "progressBackup"})
        EXPECT_TRUE(dump.contains(key)) << key;
    // Equals the script's "frames 3": taking the screenshot and the dump adds no frame of its own.
    EXPECT_EQ(dump["frame"], 3);
    EXPECT_TRUE(fs::exists(f.path / "data" / "store.sqlite"));
    EXPECT_TRUE(fs::exists(f.path / "data" / "mirabloc.log"));
}

TEST(Program, AScriptsDumpListsTheSoundsPlayedSinceTheLastDump) {
    Folder f;
    const fs::path script = f.Write(
        "run.txt", "frames 3\npress-cell 4 4\nrelease\nframes 2\ndump " + (f.path / "dump.json").string() + "\nquit\n");
    ProgramRun r =
        Mirabloc("--headless --seed 5 --data-dir " + (f.path / "data").string() + " --script " + script.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(f.path / "dump.json");
    nlohmann::json dump = nlohmann::json::parse(in);
    ASSERT_TRUE(dump["sounds"].is_array());
    // Exactly two, so the release after a press on a single cell must add no sound. The size is
    // asserted because the next checks index into the array.
    ASSERT_EQ(dump["sounds"].size(), 2u) << dump["sounds"].dump();
    EXPECT_EQ(dump["sounds"][0], "music") << "the background loop starts with the scene";
    // Searching backwards from position 0 makes this a starts-with test: "5/x" gives 0, while
    // "15/x" gives npos.
    EXPECT_EQ(dump["sounds"][1].get<std::string>().rfind("5/", 0), 0u) << "the press on a cell plays a piano note";
    EXPECT_EQ(dump["music"]["playing"], true);
}

// The table pins three exit codes: 2 for options or a setting the program cannot start with, 3 for
// a script that fails, and 1 for a data folder that cannot be made.
TEST(Program, BadInputGetsAClearMessageAndItsExitCode) {
    Folder f;
    const std::string data = " --data-dir " + (f.path / "data").string();
    struct Case {
        std::string args, env;
        int exitCode;
        std::string says;
    };
    const fs::path badScript = f.Write("bad.txt", "frames 1\njump 3\n");
    const fs::path missingTarget = f.Write("target.txt", "tap-action nowhere\n");
    // 1e40 is a well-formed number that fits a double but not a float, whose largest value is
    // about 3.4e38. It must be refused by range, not as bad syntax.
    const fs::path hugeNumber = f.Write("huge.txt", "frames 1\ntap 1e40 1e40\nquit\n");
    const fs::path notUi = f.Write("not-ui.txt", "frames 2\ntap-object Board\n");
    // A path below a regular file cannot be created by anyone, root included. The preparation in
    // Mirabloc() fails there quietly through its error code, which leaves the program itself to
    // report the folder.
    const fs::path blocked = f.Write("blocked", "a file, not a folder");
    // The env text goes straight before the program's path, so "env -u" removes both display
    // variables for that one run only. That row is also the one with a data folder but no
    // --headless.
    const std::vector<Case> cases = {
        {"--bogus", "", 2, "--bogus"},
        {"--window 5x5", "", 2, "--window"},
        {"--headless --script " + badScript.string() + data, "", 3, "line 2: unknown command \"jump\""},
        {"--headless --script " + missingTarget.string() + data, "", 3, "line 1: no active button"},
        {"--headless --script " + hugeNumber.string() + data, "", 3, "line 2: tap X: \"1e40\" is out of range"},
        {"--headless --script " + notUi.string() + data, "", 3,
         "line 2: tap-object Board: the scene object is not a UI"},
        {"--headless --frames 99999999999999999999" + data, "", 2, "--frames: expected a whole number from 1 to"},
        {"--headless --seed ''" + data, "", 2, "--seed: the value is empty"},
        {"--headless --scene Nowhere" + data, "", 2, "no scene \"Nowhere\""},
        {data, "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=", 2, "try --headless"},
        {"--headless --frames 2 --data-dir " + (blocked / "sub").string(), "", 1, "blocked"},
    };
    for (const Case& c : cases) {
        // Mirabloc() adds "--scene Game" unless the options name a scene, so the row with "--scene
        // Nowhere" reaches the program with that scene alone. The checks below are EXPECTs, so one
        // failing row does not hide the rest.
        ProgramRun r = Mirabloc(c.args, c.env);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

using programtest::ReadJson;

// Two moves of the demo replay, each a figure drawn over four cells.
const char* kTwoMoves = "press-cell 0 0\ndrag-cell 0 1\ndrag-cell 1 1\ndrag-cell 2 1\nrelease\nframes 20\n"
                        "press-cell 2 0\ndrag-cell 3 0\ndrag-cell 3 1\ndrag-cell 4 1\nrelease\nframes 20\n";
// Shares no cell with the two figures above, so the board can grow from 8 blocks to 12.
const char* kThirdMove = "press-cell 6 0\ndrag-cell 7 0\ndrag-cell 5 1\ndrag-cell 6 1\nrelease\nframes 20\n";

// Hovering over cells marks them as the mouse does (a figure's trace, no block placed
// without a press and release), tap-object presses a widget by its object's name, and a pause
// stores the record and makes it the copy a recovery would fall back to; the pause overlay
// the trip to the background leaves lets play go on from its play button.
TEST(Program, HoverTapObjectAndPauseThroughTheGame) {
    Folder f;
    const auto out = [&](const char* name) { return (f.path / name).string(); };
    // One run, with a dump after each stage so the stages can be compared later. back.json is
    // written after "resume" but before the tap on pause_resume, and resumed.json after that tap
    // and the third move. The insert(0, "dump ") puts the command in front of the path, giving the
    // same "dump <path>" line as the others.
    const fs::path script = f.Write(
        "run.txt",
        std::string("frames 10\nhover-cell 0 0\nhover-cell 0 1\nhover-cell 1 1\nhover 10 1900\nframes 5\n") + "dump " +
            out("hovered.json") + "\n" + kTwoMoves + "dump " + out("moved.json") + "\npause\nframes 2\ndump " +
            out("paused.json") + "\nresume\nframes 2\n" + out("back.json").insert(0, "dump ") +
            "\ntap-action pause_resume\nwait 0.6\n" + kThirdMove + "dump " + out("resumed.json") +
            "\ntap-object Boost1\nframes 5\ndump " + out("armed.json") + "\nquit\n");
    ProgramRun r =
        Mirabloc("--headless --seed 5 --data-dir " + (f.path / "data").string() + " --script " + script.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const nlohmann::json hovered = ReadJson(f.path / "hovered.json");
    // A mouse passing over the board with no button held traces nothing.
    EXPECT_TRUE(hovered["board"]["markers"].empty()) << hovered["board"];
    EXPECT_TRUE(hovered["board"]["blocks"].empty()) << hovered["board"];

    const nlohmann::json moved = ReadJson(f.path / "moved.json");
    // Two figures of four cells each. The score read next is the yardstick for the stored record
    // and for the copy.
    ASSERT_EQ(moved["board"]["blocks"].size(), 8u) << moved["board"];
    const int score = moved["board"]["score"];
    EXPECT_GT(score, 0);
    EXPECT_EQ(moved["progress"]["progressStored"]["score"], score) << "a move is stored at once";
    EXPECT_TRUE(moved["progressBackup"].is_null()) << "a first start has no copy yet";

    const nlohmann::json paused = ReadJson(f.path / "paused.json");
    EXPECT_EQ(paused["progressBackup"]["score"], score);
    EXPECT_EQ(paused["progressBackup"]["blocksCurrent"].size(), 8u);

    // Back from the background, the pause overlay waits over the board until its play
    // button is tapped.
    const nlohmann::json back = ReadJson(f.path / "back.json");
    EXPECT_EQ(back["windows"]["pause"], true);

    const nlohmann::json resumed = ReadJson(f.path / "resumed.json");
    EXPECT_EQ(resumed["windows"]["pause"], false);
    EXPECT_EQ(resumed["board"]["blocks"].size(), 12u) << resumed["board"];
    // The stored record moves on with the third figure while the copy keeps the score from the
    // pause, which shows that the two are separate.
    EXPECT_GT(resumed["progress"]["progressStored"]["score"].get<int>(), score);
    EXPECT_EQ(resumed["progressBackup"]["score"], score) << "moves leave the copy alone";

    const nlohmann::json armed = ReadJson(f.path / "armed.json");
    EXPECT_EQ(armed["board"]["armedBoost"], 1);
}

// The record is damaged while the game is away; the next start goes on from where the
// player quit, not from where the session began.
TEST(Program, ADamagedRecordComesBackAsThePlayerLeftIt) {
    Folder f;
    const std::string data = " --data-dir " + (f.path / "data").string();
    // There is no pause in this script, so the fallback copy must hold both moves by the time the
    // program has exited. left.json is the reference for the second start.
    const fs::path first = f.Write(
        "first.txt", std::string("frames 10\n") + kTwoMoves + "dump " + (f.path / "left.json").string() + "\nquit\n");
    ProgramRun r = Mirabloc("--headless --seed 5 --script " + first.string() + data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json left = ReadJson(f.path / "left.json");

    {
        // The first run has ended by now, and the inner block limits the store handle's life to
        // this edit, before the second run opens the same file.
        auto store = OpenSqliteStore(f.path / "data" / "store.sqlite");
        // Damage written to a store that is not persistent would not reach the second run, and the
        // test would prove nothing.
        ASSERT_TRUE(store->IsPersistent());
        store->SetString("progress", "This is no saved game.");
    }
    const fs::path second = f.Write("second.txt", "frames 10\ndump " + (f.path / "back.json").string() + "\nquit\n");
    r = Mirabloc("--headless --seed 5 --script " + second.string() + data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Shows that the damage was noticed. Without this check, the equal boards below could also
    // come from a record that was still intact.
    EXPECT_NE(r.output.find("progress.damaged.1"), std::string::npos) << r.output;
    const nlohmann::json back = ReadJson(f.path / "back.json");
    EXPECT_EQ(back["board"]["score"], left["board"]["score"]);
    // The debug panel's start records the running score as the best one, as its release does.
    EXPECT_EQ(back["board"]["bestScore"],
              std::max(left["board"]["bestScore"].get<int>(), left["board"]["score"].get<int>()));
    EXPECT_EQ(back["board"]["blocks"], left["board"]["blocks"]);
}

// The release that ends a replay is delivered: its figure is placed and saved.
TEST(Program, AReplayEndingInAReleasePlacesItsFigure) {
    Folder f;
    const std::string data = " --data-dir " + (f.path / "data").string();
    // Nothing follows the release, neither frames nor "quit", so the input still pending at the
    // end of the script is what gets tested.
    const fs::path replay =
        f.Write("replay.txt", "frames 10\npress-cell 0 0\ndrag-cell 0 1\ndrag-cell 1 1\ndrag-cell 2 1\nrelease\n");
    ProgramRun r = Mirabloc("--headless --seed 5 --script " + replay.string() + data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A second process on the same data folder, pressing nothing: the four blocks it dumps can
    // only come from what the first run saved.
    const fs::path look = f.Write("look.txt", "frames 5\ndump " + (f.path / "after.json").string() + "\n");
    r = Mirabloc("--headless --seed 5 --script " + look.string() + data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadJson(f.path / "after.json")["board"]["blocks"].size(), 4u);
}

TEST(Program, MissingAssetsAndNoSoundDeviceAreLoggedNotFatal) {
    Folder f;
    // The assets folder named here is never created. The exit code shows that the run survives,
    // and the message that the loss is reported.
    ProgramRun r = Mirabloc("--headless --frames 3 --assets " + (f.path / "no-assets").string() + " --data-dir " +
                            (f.path / "data").string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("No sound clips in"), std::string::npos) << r.output;
    // With no --data-dir in the options, no player folder is prepared before this run.
    ProgramRun help = Mirabloc("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
}
}  // namespace
