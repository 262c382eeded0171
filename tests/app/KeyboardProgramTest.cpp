// A whole game played on the keyboard alone: the program, headless, on a record the save
// inspector stores (a board with room for two figures), a script of key lines after the
// first frames. A figure and the losing one placed by the cursor and Space, a boost armed
// with Tab and Enter and used by the cursor, a move undone with Backspace, the continue
// offer declined and the result window's restart reached with Tab and Enter, a new game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "ProgramFolder.h"

namespace {
namespace fs = std::filesystem;
using programtest::Mirabloc;

// Every cell filled but ten single holes (one in each row and column, none beside
// another), the row of four at the bottom right where the bar (101) goes, and the square
// (700) of four at (2, 3). No line is full before or after either move; after both only
// single holes are left, so the second move loses.
nlohmann::json NearlyFullRecord() {
    const std::vector<std::pair<int, int>> holes = {
        {5, 0}, {6, 0}, {7, 0}, {8, 0},                                                  // the bar
        {2, 3}, {3, 3}, {2, 4}, {3, 4},                                                  // the square
        {0, 0}, {1, 3}, {2, 6}, {3, 9}, {4, 2}, {5, 5}, {6, 8}, {7, 1}, {8, 4}, {9, 7},  // single holes
    };
    nlohmann::json blocks = nlohmann::json::array();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (std::find(holes.begin(), holes.end(), std::pair{x, y}) == holes.end()) blocks.push_back({x, y});
    return {{"library", "Mirabloc.Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"},
            {"version", 1},
            {"countLaunch", 1},
            {"boost1", 3},
            {"boost2", 3},
            {"bestScore", 0},
            {"score", 40},
            {"lastScore", 36},
            {"isContinueGame", true},
            {"idFigures", {101, 700, 101}},  // the two on offer, and the last move's
            {"lastPastNumFigures", 0},
            {"isBackMoveNow", false},
            {"isCanContinueScreen", true},
            {"blocksCurrent", blocks},
            {"blocksPrevious", blocks},
            {"adsShowK", 1.0}};
}

// Keys only, after the first frames; a dump after each step.
const char* kScript = R"(frames 30
# The square at (2, 3) by the cursor: the first key shows it at (4, 5).
key left
key a
key left
key down
key space
key d
key space
key s
key space
key left
key space
frames 5
dump square.json
# The remove boost: Shift+Tab from no focus goes to the last stop (share), then the boost.
key shift+tab
key shift+tab
key enter
dump armed.json
key down
key space
frames 5
dump removed.json
key backspace
frames 5
dump undone.json
key shift+tab
key shift+tab
key enter
dump disarmed.json
# The bar at (5, 0) ... (8, 0): the loss.
key right
key right
key right
key s
key s
key space
key right
key space
key right
key space
key right
key space
frames 5
dump lost.json
wait 3.2
key tab
key tab
dump offer.json
key enter
wait 1.5
key tab
dump result.json
key enter
wait 2
dump new-game.json
quit
)";

using programtest::ReadJson;

int Blocks(const nlohmann::json& dump) { return static_cast<int>(dump["board"]["blocks"].size()); }

TEST(KeyboardProgram, AWholeGamePlayedOnTheKeyboardAloneLosesAndStartsAnew) {
    const fs::path dir = fs::path(MB_BINARY_DIR) / "test-app" / "KeyboardProgram";
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "record.json") << NearlyFullRecord().dump();
    std::ofstream(dir / "keys.txt") << kScript;
    const std::string tool = std::string("'") + MB_SAVE_TOOL + "' --data-dir '" + (dir / "data").string() + "'";
    ASSERT_EQ(
        std::system(
            (tool + " encode < '" + (dir / "record.json").string() + "' | " + tool + " import > /dev/null").c_str()),
        0);
    ASSERT_TRUE(programtest::MarkTutorialSeen((dir / "data").string())) << "a returning player's game";

    const auto r = Mirabloc("--headless --seed 5 --data-dir '" + (dir / "data").string() + "' --script '" +
                                (dir / "keys.txt").string() + "'",
                            "cd '" + dir.string() + "' &&");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const auto square = ReadJson(dir / "square.json");
    EXPECT_EQ(Blocks(square), 86) << "82 blocks and the square";
    EXPECT_EQ(square["board"]["score"], 44);
    EXPECT_EQ(square["keyboard"], (nlohmann::json{{"cursor", {2, 3}}, {"focus", nullptr}}));
    EXPECT_NE(square["board"]["offered"][1], 700) << "slot 1 dealt anew";

    const auto armed = ReadJson(dir / "armed.json");
    EXPECT_EQ(armed["keyboard"]["focus"], "boost_2");
    EXPECT_EQ(armed["board"]["armedBoost"], 2);
    const auto removed = ReadJson(dir / "removed.json");
    EXPECT_EQ(Blocks(removed), 85) << "the block at (2, 2) taken off";
    EXPECT_EQ(removed["board"]["boost2"], 2);
    EXPECT_EQ(removed["keyboard"]["cursor"], (nlohmann::json{2, 2}));
    const auto undone = ReadJson(dir / "undone.json");
    EXPECT_EQ(Blocks(undone), 86) << "Backspace undid the boost";
    EXPECT_EQ(undone["board"]["boost2"], 2) << "an undo gives no use back";
    EXPECT_EQ(ReadJson(dir / "disarmed.json")["board"]["armedBoost"], 0);

    const auto lost = ReadJson(dir / "lost.json");
    EXPECT_EQ(Blocks(lost), 90);
    EXPECT_EQ(lost["board"]["score"], 48);
    EXPECT_EQ(lost["windows"]["continue"], true);
    const auto offer = ReadJson(dir / "offer.json");
    EXPECT_EQ(offer["keyboard"]["focus"], "no_thanks");

    const auto result = ReadJson(dir / "result.json");
    EXPECT_EQ(result["windows"]["continue"], false);
    EXPECT_EQ(result["windows"]["result"], true);
    EXPECT_EQ(result["keyboard"]["focus"], "result_restart") << "the result window's one button";
    EXPECT_EQ(result["labels"]["result_score"], "48");

    const auto next = ReadJson(dir / "new-game.json");
    EXPECT_EQ(next["windows"]["result"], false);
    EXPECT_EQ(Blocks(next), 0);
    EXPECT_EQ(next["board"]["score"], 0);
    EXPECT_EQ(next["board"]["bestScore"], 48);
}

}  // namespace
