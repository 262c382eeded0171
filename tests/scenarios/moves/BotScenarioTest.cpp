// Whole games played to a loss by a small seeded bot that traces offered figures where
// they fit, through the pointer path, with an undo now and then. After every move the
// board must be consistent, the score may only grow (an undo aside), the store must hold
// the record in memory, and the lose message must come exactly when neither offered
// figure fits anywhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "MovesGame.h"
#include "board/FigureController.h"
#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "platform/rx/MessageBus.h"

namespace {
using movestest::Cells;
using movestest::MovesGame;

struct Occupancy {
    bool at[10][10] = {};
};

Occupancy FromBlocks(const Cells& blocks) {
    Occupancy o;
    for (Vector2Int b : blocks) o.at[b.y][b.x] = true;
    return o;
}

// The cells of the figure at offset (ox, oy), or empty when it does not fit there.
Cells Placement(const Figure& f, const Occupancy& o, int ox, int oy) {
    Cells cells;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            if (f.m[y][x] != 1) continue;
            const int bx = ox + x, by = oy + y;
            if (bx > 9 || by > 9 || o.at[by][bx]) return {};
            cells.push_back({bx, by});
        }
    return cells;
}

std::vector<Cells> Placements(const Figure& f, const Occupancy& o) {
    std::vector<Cells> out;
    for (int oy = 0; oy < 10; ++oy)
        for (int ox = 0; ox < 10; ++ox)
            if (Cells c = Placement(f, o, ox, oy); !c.empty()) out.push_back(c);
    return out;
}

struct GameResult {
    int moves = 0;
    bool lost = false;
};

GameResult PlayToTheEnd(uint32_t seed) {
    GameResult result;
    MovesGame g(seed);
    std::mt19937 rng(seed * 7919u + 1);
    int loses = 0;
    rx::Subscription sub = rx::MessageBus::Default()
                               .Receive<MsgBase>()
                               .Where([](const MsgBase& m) { return m.id == KShareData::MSG_LOSE_GAME; })
                               .Subscribe([&loses](const MsgBase&) { ++loses; });
    int lastScore = g.ds().score;
    bool justUndone = false;
    for (int move = 0; move < 400; ++move) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", move " + std::to_string(move));
        const Occupancy board = FromBlocks(g.Blocks());
        std::vector<Cells> options;
        for (int slot = 0; slot < 2; ++slot) {
            auto p = Placements(*g.board().haveFigures[static_cast<std::size_t>(slot)], board);
            options.insert(options.end(), p.begin(), p.end());
        }
        if (options.empty()) break;  // lost: the check below saw the message come

        // Now and then an undo (never two in a row: a second one would redo).
        if (move > 0 && !justUndone && std::uniform_int_distribution<int>(0, 9)(rng) == 0) {
            const int before = g.ds().lastScore;
            g.Undo();
            EXPECT_EQ(g.ds().score, before);
            lastScore = g.ds().score;
            justUndone = true;
            continue;
        }
        justUndone = false;

        Cells trace = options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(rng)];
        std::shuffle(trace.begin(), trace.end(), rng);  // any order traces the same figure
        const int losesBefore = loses;
        g.Press(trace[0].x, trace[0].y);
        for (std::size_t i = 1; i < trace.size(); ++i) g.SlideTo(trace[i].x, trace[i].y, 1);
        g.Release();
        ++result.moves;

        // The move happened and the board is consistent.
        EXPECT_TRUE(g.Markers().empty());
        EXPECT_GE(g.ds().score, lastScore + 4);
        lastScore = g.ds().score;
        const Cells blocks = g.Blocks();
        for (std::size_t i = 1; i < blocks.size(); ++i)
            EXPECT_FALSE(blocks[i] == blocks[i - 1]) << "two blocks on a cell";
        const Occupancy after = FromBlocks(blocks);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) EXPECT_EQ(g.cell(x, y).isFilled, after.at[y][x]);
        auto stored = g.Stored();
        EXPECT_TRUE(stored && stored->score == g.ds().score &&
                    stored->blocksCurrent.Count() == static_cast<int>(blocks.size()));

        // Lost exactly when neither figure on offer fits now.
        bool fits = false;
        for (int slot = 0; slot < 2 && !fits; ++slot)
            fits = !Placements(*g.board().haveFigures[static_cast<std::size_t>(slot)], after).empty();
        EXPECT_EQ(loses - losesBefore, fits ? 0 : 1);
        if (!fits) result.lost = true;
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_EQ(loses, result.lost ? 1 : 0);
    return result;
}
}  // namespace

TEST(BotScenario, SeededGamesEndInALossPostedExactlyWhenNeitherFigureFits) {
    int lost = 0, moves = 0;
    for (uint32_t seed = 1; seed <= 32; ++seed) {
        const GameResult r = PlayToTheEnd(seed);
        lost += r.lost;
        moves += r.moves;
        if (HasFailure()) break;
    }
    EXPECT_EQ(lost, 32) << "every game ends in a loss within 400 moves";
    // Real games, not one-move losses: a random bot lasts a good while on this board.
    EXPECT_GT(moves, 32 * 15);
}
