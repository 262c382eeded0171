// What a script's dump shows of the board: the scores and boost counts next to the blocks,
// the armed boost, and the record both in memory and as the store holds it.
#include <gtest/gtest.h>

#include "MovesGame.h"
#include "app/GameDump.h"

namespace {
using movestest::MovesGame;
}  // namespace

TEST(Dump, ShowsScoresBoostsAndTheStoredRecordBesideTheOneInMemory) {
    MovesGame g;
    g.board().SetFigure(0, 101);
    g.Trace({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    g.Tap("boost_2");
    g.PressCell(0, 0);
    g.Tap("boost_1");

    GameDump dump(nullptr);
    nlohmann::ordered_json j = dump.Build(g.engine);
    const auto& board = j["board"];
    EXPECT_EQ(board["score"], 4);
    EXPECT_EQ(board["lastScore"], 4);
    EXPECT_EQ(board["bestScore"], 0);
    EXPECT_EQ(board["boost1"], 3);
    EXPECT_EQ(board["boost2"], 2);
    EXPECT_EQ(board["armedBoost"], 1);
    EXPECT_EQ(board["blocks"].size(), 3u);

    auto progress = j["progress"];
    ASSERT_TRUE(progress["progressStored"].is_object());
    const auto stored = progress["progressStored"];
    progress.erase("progressStored");
    EXPECT_EQ(stored, progress) << "the move and the boost were both stored";
    EXPECT_EQ(stored["boost2"], 2);

    // A change not yet stored shows as a difference; a stored text that does not decode
    // shows why.
    g.ds().boost1 = 9;
    j = dump.Build(g.engine);
    EXPECT_EQ(j["progress"]["boost1"], 9);
    EXPECT_EQ(j["progress"]["progressStored"]["boost1"], 3);
    Host::Store().SetString(g.progress().dataName, "not a record");
    j = dump.Build(g.engine);
    EXPECT_TRUE(j["progress"]["progressStored"].contains("error"));
}
