// The soak bot's checks: they pass on a sound board and name what is broken on a broken one,
// both on hand-made states and on a real Game scene whose block list is corrupted.
#include <gtest/gtest.h>

#include "app/Bot.h"
#include "board/Block.h"
#include "support/BoardGame.h"

namespace {
// Builds a state in which the block list and the filled cells agree, for a case to spoil in one
// place. filled is indexed by row first, [y][x]. A position given twice yields two blocks on one
// filled cell. Positions must lie on the board, since each is used as an index.
bot::BoardState WithBlocks(std::initializer_list<Vector2Int> at) {
    bot::BoardState s;
    for (Vector2Int p : at) {
        s.blocks.push_back({p, true});
        s.filled[p.y][p.x] = true;
    }
    return s;
}
}  // namespace

TEST(BotChecks, EachBrokenPromiseOfAHandMadeBoardIsNamed) {
    EXPECT_EQ(bot::CheckBoard(WithBlocks({{0, 0}, {9, 9}}), true), std::nullopt);
    struct Case {
        const char* what;
        bot::BoardState state;
        bool justSaved;
        const char* says;
    };
    std::vector<Case> cases;
    {
        auto s = WithBlocks({{1, 1}});
        // Row 2, column 3: the message names it x first, as cell (3, 2).
        s.filled[2][3] = true;
        cases.push_back({"a filled cell without a block", s, false, "cell (3, 2) is filled with no block on it"});
    }
    {
        auto s = WithBlocks({{1, 1}});
        s.filled[1][1] = false;
        cases.push_back({"a block on an empty cell", s, false, "cell (1, 1) holds a block but is not filled"});
    }
    // Here the filled cells still match the blocks' positions, so the duplicate itself has to be
    // noticed.
    cases.push_back({"two blocks on a cell", WithBlocks({{4, 4}, {4, 4}}), false, "two blocks at (4, 4)"});
    {
        auto s = WithBlocks({});
        // Added to the list directly: WithBlocks would also write filled[3][10], past the end of
        // the row.
        s.blocks.push_back({{10, 3}, true});
        cases.push_back({"a block off the board", s, false, "no block off the board: a block stands at (10, 3)"});
    }
    {
        auto s = WithBlocks({{2, 2}});
        s.blocks[0].onItsCell = false;
        cases.push_back({"a block linked to another cell", s, false, "the block at (2, 2) is linked to another cell"});
    }
    {
        auto s = WithBlocks({});
        s.storedUnreadable = "the stored record does not decode: bad";
        cases.push_back({"an unreadable record", s, false, "decodes to the game's: the stored record does not decode"});
    }
    {
        auto s = WithBlocks({});
        s.storedDiffers = "score";
        // The only case with justSaved set; the same difference without it passes, as shown after
        // the loop.
        cases.push_back({"a stale record after a save", s, true, "after a save it differs in score"});
    }
    for (const Case& c : cases) {
        auto broken = bot::CheckBoard(c.state, c.justSaved);
        ASSERT_TRUE(broken.has_value()) << c.what;
        EXPECT_NE(broken->find(c.says), std::string::npos) << c.what << ": " << *broken;
    }
    // Undo and a new game change the record in memory only: no save moment, no comparison.
    auto stale = WithBlocks({});
    stale.storedDiffers = "score";
    EXPECT_EQ(bot::CheckBoard(stale, false), std::nullopt);

    // The score may rise from 10 to 14, and may drop to 0 when the last argument is true. With
    // false, a fall from 10 to 6 is reported with both numbers.
    EXPECT_EQ(bot::CheckScore(10, 14, false), std::nullopt);
    EXPECT_EQ(bot::CheckScore(10, 0, true), std::nullopt);
    ASSERT_TRUE(bot::CheckScore(10, 6, false).has_value());
    EXPECT_NE(bot::CheckScore(10, 6, false)->find("fell from 10 to 6"), std::string::npos);
}

TEST(BotChecks, ARealBoardWithACorruptedBlockListFailsTheOccupancyCheck) {
    boardtest::BoardGame g(5);
    g.Trace({{0, 0}, {0, 1}, {1, 1}, {2, 1}});
    g.Step(3);
    auto sound = bot::Snapshot();
    ASSERT_TRUE(sound);
    ASSERT_FALSE(sound->blocks.empty()) << "the trace placed a figure";
    // The board has to pass before it is spoiled, so that the failure below can come from the
    // removed block alone.
    EXPECT_EQ(bot::CheckBoard(*sound, false), std::nullopt);

    // The list loses a block whose cell stays filled.
    g.board().blocks.pop_back();
    auto broken = bot::Snapshot();
    ASSERT_TRUE(broken);
    auto why = bot::CheckBoard(*broken, false);
    ASSERT_TRUE(why.has_value());
    // The message carries both the rule that was broken and the detail of the cell that breaks it.
    EXPECT_NE(why->find("occupancy equals the block list"), std::string::npos) << *why;
    EXPECT_NE(why->find("is filled with no block on it"), std::string::npos) << *why;
}
