// Whole moves on the Game scene, traced through the pointer path: placing, refilling the
// slot, scoring, clearing lines, saving the record, and the undo the HUD will call.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MovesGame.h"
#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "platform/rx/MessageBus.h"
#include "platform/store/memory/MemoryStore.h"
#include "support/Messages.h"

namespace {
using movestest::Cells;
using movestest::MovesGame;
using movestest::SortedCells;

using testsupport::Messages;

void Fill(MovesGame& g, const Cells& cells) {
    for (Vector2Int c : cells) g.board().SpawnBlock(&g.cell(c.x, c.y));
}
}  // namespace

TEST(MoveScenario, ATracedOfferedFigureIsPlacedScoredClearedSavedAndCanBeUndone) {
    MovesGame g;
    // Row 4 waits for its first four cells; one block below it, one above.
    Cells before{{2, 1}, {7, 8}};
    for (int x = 4; x < 10; ++x) before.push_back({x, 4});
    Fill(g, before);
    g.progress().SaveBlocks();
    g.board().SetFigure(1, 700);
    g.board().SetFigure(0, 101);
    Messages msgs;

    g.Trace({{0, 4}, {1, 4}, {2, 4}, {3, 4}});

    const int dealt = g.Offered(0);
    EXPECT_NE(dealt, 101);
    EXPECT_NE(dealt, 700);
    EXPECT_EQ(g.Offered(1), 700) << "only the used slot is dealt";
    // Row 4 is gone, the block below it moved up, the one above stayed.
    EXPECT_EQ(g.Blocks(), (Cells{{2, 2}, {7, 8}}));
    EXPECT_TRUE(g.Markers().empty());
    EXPECT_EQ(g.ds().score, 14) << "4 for the figure, 10 for the row";
    EXPECT_EQ(g.ds().lastScore, 0);
    EXPECT_EQ(g.ds().lastPastNumFigures, 0);
    EXPECT_EQ(g.ds().idFigures[0], dealt);
    EXPECT_EQ(g.ds().idFigures[1], 700);
    EXPECT_EQ(g.ds().idFigures[2], 101);
    EXPECT_EQ(msgs.Count(KShareData::MSG_TUTORIAL_ADD_FIGURE), 1);
    EXPECT_EQ(msgs.Count(KShareData::MSG_LOSE_GAME), 0);
    EXPECT_EQ(g.device.vibrations, (std::vector<int>{40, 25}));
    EXPECT_EQ(g.CountClip("blocks_delete"), 1);
    EXPECT_EQ(g.Notes().size(), 5u) << "a note per marker and one for the move";
    auto stored = g.Stored();
    ASSERT_TRUE(stored);
    movestest::ExpectSameRecord(*stored, g.ds());
    EXPECT_TRUE(stored->isContinueGame);

    // Undo: the board, score and figures from before the move.
    g.Undo();
    EXPECT_EQ(g.Blocks(), SortedCells(before));
    EXPECT_EQ(g.ds().score, 0);
    EXPECT_EQ(g.ds().lastScore, 14);
    EXPECT_EQ(g.Offered(0), 101);
    EXPECT_EQ(g.Offered(1), 700);
    EXPECT_TRUE(g.ds().isBackMoveNow);
    // A second undo redoes the move, a third undoes it again.
    g.Undo();
    EXPECT_EQ(g.Blocks(), (Cells{{2, 2}, {7, 8}}));
    EXPECT_EQ(g.ds().score, 14);
    EXPECT_EQ(g.Offered(0), dealt);
    g.Undo();
    EXPECT_EQ(g.Offered(0), 101);

    // A move from the other slot after the undo deals the undone move's figure into it.
    g.Trace({{5, 6}, {6, 6}, {5, 7}, {6, 7}});
    EXPECT_EQ(g.Offered(1), dealt);
    EXPECT_EQ(g.Offered(0), 101);
    EXPECT_EQ(g.ds().lastPastNumFigures, 1);
    EXPECT_FALSE(g.ds().isBackMoveNow);
    EXPECT_EQ(g.ds().score, 4);
    EXPECT_EQ(g.ds().lastScore, 0);
    stored = g.Stored();
    ASSERT_TRUE(stored);
    movestest::ExpectSameRecord(*stored, g.ds());
}

TEST(MoveScenario, ACorrectShapeThatIsNotOnOfferDoesNothing) {
    MovesGame g;
    g.Step();  // the windows set themselves up (and store the record) one frame after the start
    g.board().SetFigure(0, 100);
    g.board().SetFigure(1, 700);
    const std::string storedBefore = Host::Store().GetString(g.progress().dataName, "");
    Messages msgs;
    g.Trace({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    EXPECT_TRUE(g.Blocks().empty());
    EXPECT_EQ(g.Markers().size(), 4u) << "the trace stays";
    EXPECT_EQ(g.ds().score, 0);
    EXPECT_EQ(g.Offered(0), 100);
    EXPECT_EQ(g.Offered(1), 700);
    EXPECT_EQ(Host::Store().GetString(g.progress().dataName, ""), storedBefore);
    EXPECT_TRUE(msgs.ids.empty());
    EXPECT_TRUE(g.device.vibrations.empty());
    EXPECT_EQ(g.Notes().size(), 4u);
}

TEST(MoveScenario, ARowAndAColumnCrossingScoreTogetherAndTheCornerSlidesDiagonally) {
    MovesGame g;
    Cells cells{{0, 9}};
    for (int x = 0; x < 10; ++x)
        if (x != 2) cells.push_back({x, 7});
    for (int y = 0; y < 6; ++y) cells.push_back({2, y});
    Fill(g, cells);
    g.board().SetFigure(0, 700);
    g.board().SetFigure(1, 100);
    Ref<Block> corner = g.board().GetBlockToPos({0, 9});
    g.Trace({{2, 9}, {2, 8}, {2, 7}, {2, 6}});
    EXPECT_EQ(g.ds().score, 34) << "19 blocks score 30, the figure 4";
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->pos, (Vector2Int{1, 8}));
    EXPECT_EQ(g.Blocks(), (Cells{{1, 8}}));
    g.Step(30);  // the slide lands on the cell
    const Vector3 at = corner->gameObject()->WorldPosition();
    const Vector3 cell = g.cell(1, 8).gameObject()->WorldPosition();
    EXPECT_NEAR(at.x, cell.x, 0.01f);
    EXPECT_NEAR(at.y, cell.y, 0.01f);
}

TEST(MoveScenario, AGameResumesFromTheStoredRecordInTheNextRun) {
    MemoryStore store;
    Cells placed;
    int offered0 = 0, offered1 = 0, score = 0;
    {
        MovesGame g(7, &store);
        g.board().SetFigure(0, 402);
        g.Trace({{4, 0}, {5, 0}, {6, 0}, {5, 1}});
        g.Trace({{0, 9}});  // a marker is not part of the record
        placed = g.Blocks();
        offered0 = g.Offered(0);
        offered1 = g.Offered(1);
        score = g.ds().score;
        ASSERT_EQ(placed.size(), 4u);
    }
    MovesGame again(8, &store);
    EXPECT_EQ(again.Blocks(), placed);
    EXPECT_EQ(again.Offered(0), offered0);
    EXPECT_EQ(again.Offered(1), offered1);
    EXPECT_EQ(again.ds().score, score);
    EXPECT_TRUE(again.Markers().empty());
}
