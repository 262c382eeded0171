// The tutorial of a first-time player on the Game scene, through the pointer path: the
// prepared board and its two figures, both orders of drawing them, the hints, the undo of
// the first tutorial move, and the starts after the first one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/FieldController.h"
#include "platform/store/memory/MemoryStore.h"
#include "scenarios/moves/MovesGame.h"
#include "screens/TutorialController.h"
#include "screens/UI.h"

namespace {
using boardtest::Player;
using movestest::Cells;
using movestest::MovesGame;
using movestest::SortedCells;

// The prepared board, row by row as a player sees it (x: columns holding a block).
Cells PreparedBoard() {
    Cells out;
    for (int x : {0, 1, 3, 4, 5, 7, 8, 9}) out.push_back({x, 5});
    for (int x : {0, 4, 5, 7, 8, 9}) out.push_back({x, 4});
    for (int x : {0, 1, 2, 3, 4, 5, 8, 9}) out.push_back({x, 3});
    return SortedCells(out);
}

const Cells k402At14{{1, 4}, {2, 4}, {3, 4}, {2, 5}};
const Cells k302At63{{6, 3}, {7, 3}, {6, 4}, {6, 5}};

// A first start: the store as the test hands it in (an empty one unless given).
std::unique_ptr<MovesGame> FirstTime(KeyValueStore* store = nullptr) {
    auto g = std::make_unique<MovesGame>(7, store, nullptr, Player::FirstTime);
    g->Step();  // the windows set themselves up
    return g;
}

bool Hints() { return TutorialController::Inst() != nullptr && TutorialController::Inst()->HintsShown(); }

TEST(TutorialScenario, AFirstStartShowsThePreparedBoardTheTwoFiguresAndTheHintsAndStoresTheFlagAtOnce) {
    MemoryStore store;
    auto g = FirstTime(&store);
    EXPECT_EQ(g->Blocks(), PreparedBoard());
    EXPECT_EQ(g->board().blocks.size(), 22u);
    EXPECT_EQ(g->Offered(0), 402);
    EXPECT_EQ(g->Offered(1), 302);
    EXPECT_TRUE(Hints());
    EXPECT_EQ(store.GetInt("tutorial_show", 0), 1) << "stored when it starts, not when it ends";
    // Every cell the table leaves free is free on the board the player traces on.
    const Cells prepared = PreparedBoard();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool block = std::find(prepared.begin(), prepared.end(), Vector2Int{x, y}) != prepared.end();
            EXPECT_EQ(g->cell(x, y).isFilled, block) << Vector2Int{x, y};
        }
}

// Both orders of drawing the two figures: 402 first clears nothing and 302 then clears
// rows 3 to 5 in one move (30 blocks); 302 first clears row 3, and 402 then rows 4 and 5.
// The hints stay after the first figure and go with the second.
TEST(TutorialScenario, TheTwoFiguresClearTheThreeRowsInEitherOrderAndTheHintsGoWithTheSecond) {
    struct Step {
        const Cells* trace;
        std::size_t blocksAfter;
        int removed;
    };
    const struct {
        const char* order;
        std::vector<Step> steps;
    } cases[] = {
        {"402 then 302", {{&k402At14, 26, 0}, {&k302At63, 0, 30}}},
        {"302 then 402", {{&k302At63, 16, 10}, {&k402At14, 0, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        auto g = FirstTime();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const int scoreBefore = g->ds().score;
            g->Trace(*s.trace);
            EXPECT_EQ(g->board().blocks.size(), s.blocksAfter) << "after figure " << i + 1;
            EXPECT_EQ(g->ds().score - scoreBefore,
                      FieldController::kPointsPerFigure + FieldController::PointsForRemoved(s.removed))
                << "after figure " << i + 1;
            EXPECT_EQ(Hints(), i == 0) << "after figure " << i + 1;
        }
        EXPECT_TRUE(g->Blocks().empty());
    }
}

// The first tutorial move keeps the prepared board as its "before": an undo brings it back
// with the two figures, a second undo redoes the move.
TEST(TutorialScenario, UndoingTheFirstTutorialMoveShowsThePreparedBoardAgain) {
    auto g = FirstTime();
    g->Trace(k402At14);
    Cells after = PreparedBoard();
    after.insert(after.end(), k402At14.begin(), k402At14.end());
    ASSERT_EQ(g->Blocks(), SortedCells(after));

    g->Tap(UI::kUndoAction);
    EXPECT_EQ(g->Blocks(), PreparedBoard());
    EXPECT_EQ(g->Offered(0), 402);
    EXPECT_EQ(g->Offered(1), 302);
    EXPECT_EQ(g->ds().score, 0);

    g->Tap(UI::kUndoAction);
    EXPECT_EQ(g->Blocks(), SortedCells(after));
    EXPECT_EQ(g->ds().score, FieldController::kPointsPerFigure);
}

// An undo before any tutorial move has nothing to undo: the prepared board and its figures stay.
TEST(TutorialScenario, UndoBeforeTheFirstTutorialMoveLeavesThePreparedBoard) {
    auto g = FirstTime();
    g->Tap(UI::kUndoAction);
    EXPECT_EQ(g->Blocks(), PreparedBoard());
    EXPECT_EQ(g->Offered(0), 402);
    EXPECT_EQ(g->Offered(1), 302);
    EXPECT_TRUE(Hints());
}

// The starts after the first one find the flag and only hide the hints: the app closed
// right after the tutorial began resumes what the record holds (a new game: nothing was
// played), one closed after a tutorial move resumes that move's board, and a later Game
// scene in the same run shows no tutorial either.
TEST(TutorialScenario, LaterStartsShowNoTutorialAndResumeTheRecord) {
    MemoryStore store;
    FirstTime(&store);
    {
        auto again = FirstTime(&store);
        EXPECT_FALSE(Hints());
        EXPECT_TRUE(again->Blocks().empty()) << "the app closed before a move: a new game";
        EXPECT_FALSE(again->Offered(0) == 402 && again->Offered(1) == 302);
        // The prepared board never played is no "before" of this game's first move.
        again->board().SetFigure(0, 101);
        const Cells bar{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
        again->Trace(bar);
        ASSERT_EQ(again->Blocks(), bar);
        again->Tap(UI::kUndoAction);
        EXPECT_TRUE(again->Blocks().empty());
    }

    MemoryStore other;
    Cells played;
    int slot1 = 0;
    {
        auto g = FirstTime(&other);
        g->Trace(k402At14);
        played = g->Blocks();
        slot1 = g->Offered(1);
        ASSERT_EQ(played.size(), 26u);
        // A later Game scene of the same run: the record's board, no tutorial.
        g->engine.LoadScene("Game");
        g->Step(2);
        EXPECT_FALSE(Hints());
        EXPECT_EQ(g->Blocks(), played);
        EXPECT_EQ(g->Offered(1), slot1);
    }
    auto next = FirstTime(&other);
    EXPECT_FALSE(Hints());
    EXPECT_EQ(next->Blocks(), played);
    EXPECT_EQ(next->Offered(1), slot1);
}

// A returning player (every other test of the game) never sees it.
TEST(TutorialScenario, AReturningPlayerGetsTheSavedOrEmptyBoard) {
    MovesGame g;
    g.Step();
    EXPECT_FALSE(Hints());
    EXPECT_TRUE(g.Blocks().empty());
}

}  // namespace
