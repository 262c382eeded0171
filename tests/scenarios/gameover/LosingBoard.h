// A board on which the next move loses, shared by the scenarios of the end of a game.
#pragma once

#include <algorithm>

#include "scenarios/moves/MovesGame.h"

namespace gameovertest {

// The board full but for ten single holes, one in every row and every column and none
// beside another (x, 3x mod 10), and a row of four at the bottom right where the
// horizontal bar of slot 0 goes; slot 1 holds the square, which fits nowhere. No line is
// full before the move or after it, and after it only single holes are left: nothing fits.
inline const movestest::Cells kBarHole{{5, 0}, {6, 0}, {7, 0}, {8, 0}};
inline const movestest::Cells kSingleHoles{{0, 0}, {1, 3}, {2, 6}, {3, 9}, {4, 2},
                                           {5, 5}, {6, 8}, {7, 1}, {8, 4}, {9, 7}};

inline void SetLosingBoardWithContinue(movestest::MovesGame& g) {
    g.board().ClearBlocks();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const Vector2Int c{x, y};
            const auto has = [c](const movestest::Cells& cs) { return std::find(cs.begin(), cs.end(), c) != cs.end(); };
            if (!has(kBarHole) && !has(kSingleHoles)) g.board().SpawnBlock(&g.cell(x, y));
        }
    g.progress().SaveBlocks();
    g.board().SetFigure(0, 101);
    g.board().SetFigure(1, 700);
}

// Plays the losing move; the loss is posted on the release.
inline void LoseByTracingTheBar(movestest::MovesGame& g) { g.Trace(kBarHole); }

}  // namespace gameovertest
