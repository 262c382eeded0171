// The program plays the tutorial with its documented script on a fresh data folder, read
// back from the dumps it writes (the "tutorial" key, the board), and a second start on the
// same folder finds it shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgramFolder.h"
#include "support/TempFolder.h"

namespace {
namespace fs = std::filesystem;
using programtest::Mirabloc;
using programtest::Player;
using programtest::ProgramRun;

using programtest::ReadJson;

nlohmann::json Tutorial(bool shown, bool hints) { return {{"shown", shown}, {"hints", hints}}; }

TEST(TutorialProgram, AFreshFolderPlaysTheTutorialAndTheNextStartDoesNot) {
    TempFolder folder;
    const std::string data = " --data-dir " + (folder.Path() / "data").string();
    const fs::path script = fs::path(MB_SOURCE_DIR) / "docs" / "scripts" / "tutorial.txt";
    ProgramRun r = Mirabloc("--headless --seed 5 --script " + script.string() + data,
                            "cd " + folder.Path().string() + " &&", Player::FirstTime);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const struct {
        const char* dump;
        nlohmann::json tutorial;
        std::size_t blocks;
        int score;
    } cases[] = {
        {"tutorial-board.json", Tutorial(true, true), 22, 0},
        {"tutorial-first.json", Tutorial(true, true), 26, 4},
        {"tutorial-cleared.json", Tutorial(true, false), 0, 4 + 4 + 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dump);
        const nlohmann::json d = ReadJson(folder.Path() / c.dump);
        EXPECT_EQ(d["tutorial"], c.tutorial);
        EXPECT_EQ(d["board"]["blocks"].size(), c.blocks);
        EXPECT_EQ(d["board"]["score"], c.score);
    }
    EXPECT_EQ(ReadJson(folder.Path() / "tutorial-board.json")["board"]["offered"], nlohmann::json({402, 302}));

    const fs::path look = folder.Path() / "look.txt";
    std::ofstream(look) << "frames 5\ndump " << (folder.Path() / "again.json").string() << "\nquit\n";
    r = Mirabloc("--headless --seed 5 --script " + look.string() + data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json again = ReadJson(folder.Path() / "again.json");
    EXPECT_EQ(again["tutorial"], Tutorial(true, false));
    EXPECT_TRUE(again["board"]["blocks"].empty()) << "the record: the cleared board";
    EXPECT_EQ(again["board"]["score"], 58);
}

// A returning player's fresh folder (what every other program test runs on) shows none.
TEST(TutorialProgram, AReturningPlayersFolderShowsNoTutorial) {
    TempFolder folder;
    const fs::path look = folder.Path() / "look.txt";
    std::ofstream(look) << "frames 5\ndump " << (folder.Path() / "dump.json").string() << "\nquit\n";
    const ProgramRun r =
        Mirabloc("--headless --seed 5 --script " + look.string() + " --data-dir " + (folder.Path() / "data").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json d = ReadJson(folder.Path() / "dump.json");
    EXPECT_EQ(d["tutorial"], Tutorial(true, false));
    EXPECT_TRUE(d["board"]["blocks"].empty());
}

}  // namespace
