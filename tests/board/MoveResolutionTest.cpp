// Line removal and its scoring, the fit test and the lose check, the border clearing, and
// the board's set-up from the progress record, on the Game scene's board.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/BoardGame.h"
#include "board/FigureController.h"
#include "gameflow/GameManager.h"
#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "platform/engine/Log.h"
#include "platform/rx/MessageBus.h"
#include "services/KPreferences.h"

namespace {
using boardtest::BoardGame;
using Cells = std::vector<Vector2Int>;

Cells Row(int y) {
    Cells c;
    for (int x = 0; x < 10; ++x) c.push_back({x, y});
    return c;
}
Cells Column(int x) {
    Cells c;
    for (int y = 0; y < 10; ++y) c.push_back({x, y});
    return c;
}
// A union that keeps the order and skips cells already in a. Row(7) + Column(2) thus has 19 cells,
// not 20, and Fill does not put two blocks on the crossing.
Cells operator+(Cells a, const Cells& b) {
    for (Vector2Int v : b)
        if (std::find(a.begin(), a.end(), v) == a.end()) a.push_back(v);
    return a;
}

// Blocks are spawned straight into the store, without a move, so filling a line does not remove
// it; that waits for Resolve.
void Fill(BoardGame& g, const Cells& cells) {
    for (Vector2Int c : cells) g.board().SpawnBlock(&g.cell(c.x, c.y));
}
// One pass of line removal as a move runs it.
void Resolve(FieldController& b) {
    // The order is fixed: lines must be found before their marked blocks can be removed, and the
    // removed blocks must be gone before the survivors slide into the freed cells.
    b.FindLineBlockRemove();
    b.RemoveModBlocks();
    b.MoveModBlocks();
}
// Survivors stay alive through a resolution, so they are told apart by address.
std::map<const Block*, Vector2Int> Positions(const FieldController& b) {
    // The keys are plain addresses and do not keep a block alive, so a map is valid only until the
    // board is next cleared.
    std::map<const Block*, Vector2Int> out;
    for (const Ref<Block>& r : b.blocks) out[r.Get()] = r->pos;
    return out;
}
// The pairs keep the order of the list, so comparing two results also compares the order in which
// the blocks were saved.
std::vector<std::pair<int, int>> Saved(const RecordList<BlockData>& list) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < list.Count(); ++i) out.emplace_back(list[i].posX, list[i].posY);
    return out;
}
std::string Str(Vector2Int v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

// Counts the lose messages posted while it lives.
struct LoseWatch {
    // The handler captures this, so a LoseWatch must stay at one address while it is subscribed.
    // Besides counting, it checks that the message carries true and names the board as its sender.
    LoseWatch() {
        sub = rx::MessageBus::Default()
                  .Receive<MsgBase>()
                  .Where([](const MsgBase& m) { return m.id == KShareData::MSG_LOSE_GAME; })
                  .Subscribe([this](const MsgBase& m) {
                      ++count;
                      EXPECT_EQ(m.BoolData(), std::optional<bool>(true));
                      EXPECT_EQ(m.sender.Get(), static_cast<Component*>(FieldController::Inst()));
                  });
    }
    int count = 0;
    // Declared after count, so it is destroyed first and the counter outlives the subscription
    // that writes to it.
    rx::Subscription sub;
};

// Occupancy follows the block list exactly, every block is on the board, no two share a cell.
void ExpectConsistent(BoardGame& g) {
    // A failed ASSERT leaves this helper but not the calling test, which is why the random tests
    // look at HasFailure after calling it.
    std::set<std::pair<int, int>> seen;
    for (const Ref<Block>& r : g.board().blocks) {
        ASSERT_TRUE(r);
        ASSERT_TRUE(r->pos.x >= 0 && r->pos.x < 10 && r->pos.y >= 0 && r->pos.y < 10) << Str(r->pos);
        EXPECT_TRUE(seen.insert({r->pos.x, r->pos.y}).second) << "two blocks on " << Str(r->pos);
        EXPECT_EQ(r->cellLocation.Get(), &g.cell(r->pos.x, r->pos.y));
    }
    // Checked in both directions: a cell left marked after its block has gone fails just as an
    // unmarked cell under a block does.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(g.cell(x, y).isFilled, seen.count({x, y}) == 1) << Str({x, y});
}
}  // namespace

TEST(LineRemoval, FullLinesGoAndTheSurvivorsCloseRanksTowardTheCentreLines) {
    struct Move {
        Vector2Int from, to;
    };
    struct Case {
        const char* name;
        Cells lines;  // filled completely
        std::vector<Move> survivors;
        int removed, points;
    };
    // Rows and columns 0-4 close up toward higher numbers, 5-9 toward lower ones, so the gaps end
    // up at the rim. In the crossing case (0, 9) becomes (1, 8): column 2 went on its right and
    // row 7 below it. Blocks at (9, 9) and (9, 0) keep their column, because no column in their
    // half was removed.
    const std::vector<Case> cases = {
        {"row 4 (lower half)",
         Row(4),
         {{{0, 0}, {0, 1}}, {{3, 3}, {3, 4}}, {{2, 6}, {2, 6}}, {{7, 9}, {7, 9}}},
         10,
         10},
        {"row 5 (upper half)",
         Row(5),
         {{{0, 0}, {0, 0}}, {{3, 4}, {3, 4}}, {{2, 6}, {2, 5}}, {{7, 9}, {7, 8}}},
         10,
         10},
        {"rows 3 and 4", Row(3) + Row(4), {{{0, 0}, {0, 2}}, {{1, 2}, {1, 4}}, {{6, 7}, {6, 7}}}, 20, 30},
        {"column 0", Column(0), {{{3, 3}, {3, 3}}, {{1, 9}, {1, 9}}, {{9, 0}, {9, 0}}}, 10, 10},
        {"column 9", Column(9), {{{0, 0}, {0, 0}}, {{5, 5}, {5, 5}}, {{8, 9}, {8, 9}}}, 10, 10},
        {"column 4", Column(4), {{{0, 2}, {1, 2}}, {{3, 7}, {4, 7}}, {{5, 5}, {5, 5}}}, 10, 10},
        {"column 6", Column(6), {{{9, 2}, {8, 2}}, {{7, 7}, {6, 7}}, {{5, 5}, {5, 5}}}, 10, 10},
        {"row 7 and column 2 crossing",
         Row(7) + Column(2),
         {{{0, 9}, {1, 8}}, {{9, 9}, {9, 8}}, {{0, 0}, {1, 0}}, {{9, 0}, {9, 0}}},
         19,
         30},
        {"rows 2, 3 and 8",
         Row(2) + Row(3) + Row(8),
         {{{0, 0}, {0, 2}}, {{4, 1}, {4, 3}}, {{5, 9}, {5, 8}}, {{6, 4}, {6, 4}}, {{6, 7}, {6, 7}}},
         30,
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardGame g;
        FieldController& b = g.board();
        Fill(g, c.lines);
        // Held as Ref and not as raw pointers, so a survivor removed by mistake reads as null
        // below instead of being a dangling address.
        std::vector<Ref<Block>> tracked;
        for (const Move& m : c.survivors) tracked.emplace_back(b.SpawnBlock(&g.cell(m.from.x, m.from.y)));
        // Cleared after the board is filled, so that the list compared below holds just what
        // Resolve causes.
        g.device.vibrations.clear();
        const int before = static_cast<int>(b.blocks.size());
        const int score = g.ds().score;
        Resolve(b);
        EXPECT_EQ(before - static_cast<int>(b.blocks.size()), c.removed);
        EXPECT_EQ(g.ds().score - score, c.points);
        for (std::size_t i = 0; i < tracked.size(); ++i) {
            ASSERT_TRUE(tracked[i]) << "a survivor was removed";
            EXPECT_EQ(Str(tracked[i]->pos), Str(c.survivors[i].to)) << "from " << Str(c.survivors[i].from);
            EXPECT_EQ(tracked[i]->modMoveStep, Vector2Int{}) << "the shift is carried out";
        }
        EXPECT_EQ(b.blocks.size(), tracked.size());
        // One sound and one vibration for the whole pass, however many lines went: the case with
        // rows 2, 3 and 8 also gives one of each.
        EXPECT_EQ(g.CountClip("blocks_delete"), 1);
        EXPECT_EQ(g.device.vibrations, std::vector<int>{40});
        ExpectConsistent(g);
    }
}

TEST(LineRemoval, ScoresByTheBlocksRemovedInOneGo) {
    // The counts sit on both sides of each step in the score: 1 and 2, 10 and 11, 20 and 21, 30
    // and 31, 40 and 41, 50 and 51. The total depends on the number of blocks alone, not on the
    // number of lines.
    const std::vector<std::pair<int, int>> table = {{0, 0},    {1, 0},    {2, 10},   {10, 10},  {11, 30},
                                                    {20, 30},  {21, 50},  {30, 50},  {31, 80},  {40, 80},
                                                    {41, 120}, {50, 120}, {51, 150}, {100, 150}};
    BoardGame g;
    FieldController& b = g.board();
    for (auto [n, points] : table) {
        SCOPED_TRACE(std::to_string(n) + " blocks");
        // One board serves the whole table, so blocks, sounds and vibrations are reset for each
        // row; the score keeps growing and is compared as a difference.
        b.ClearBlocks();
        g.audio.played->clear();
        g.device.vibrations.clear();
        // The mark is set by hand, without FindLineBlockRemove, so counts that full lines cannot
        // produce, such as 1 or 11, can be tested. Cells fill row by row: i = 11 goes to (1, 1).
        for (int i = 0; i < n; ++i) b.SpawnBlock(&g.cell(i % 10, i / 10))->isModRemove = true;
        // Cell (9, 9) is the hundredth in that order, so it is free for every count below 100.
        if (n < 100) b.SpawnBlock(&g.cell(9, 9));  // unmarked: it stays and scores nothing
        const int score = g.ds().score;
        b.RemoveModBlocks();
        EXPECT_EQ(b.blocks.size(), n < 100 ? 1u : 0u);
        EXPECT_EQ(g.ds().score - score, points);
        EXPECT_EQ(FieldController::PointsForRemoved(n), points);
        EXPECT_EQ(g.CountClip("blocks_delete"), n >= 2 ? 1 : 0);
        EXPECT_EQ(g.device.vibrations, n >= 2 ? std::vector<int>{40} : std::vector<int>{});
    }
}

TEST(LineRemoval, VibratesOnlyWhenTheSwitchIsOn) {
    BoardGame g;
    // The switch is reached through a static call and not through this BoardGame, so it is turned
    // on again at the end. The checks between are EXPECTs, so a failure does not skip that.
    KPreferences::vibrationEnabled().SetValue(false);
    Fill(g, Row(0));
    Resolve(g.board());
    EXPECT_TRUE(g.device.vibrations.empty());
    EXPECT_EQ(g.CountClip("blocks_delete"), 1);
    KPreferences::vibrationEnabled().SetValue(true);
}

// Random boards with random full lines: survivors move by the removed lines between them
// and the centre lines, never across one, never onto another survivor.
TEST(LineRemoval, RandomFullBoardsKeepTheSurvivorsApartAndOnTheirSideOfTheCentre) {
    // A fixed seed gives the same boards on each run, so a failing round can be found again by its
    // number.
    std::mt19937 rng(2024);
    BoardGame g;
    FieldController& b = g.board();
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        b.ClearBlocks();
        const float density = std::uniform_real_distribution<float>(0.3f, 0.95f)(rng);
        bool filled[10][10] = {};
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) filled[y][x] = std::uniform_real_distribution<float>(0, 1)(rng) < density;
        const int lines = std::uniform_int_distribution<int>(0, 5)(rng);
        for (int i = 0; i < lines; ++i) {
            const int k = std::uniform_int_distribution<int>(0, 9)(rng);
            // Even i fills row k and odd i fills column k, so at most three rows and two columns
            // are forced. The same k may come up twice, which simply gives fewer lines.
            for (int j = 0; j < 10; ++j) (i % 2 ? filled[j][k] : filled[k][j]) = true;
        }
        bool fullRow[10], fullCol[10];
        for (int k = 0; k < 10; ++k) {
            // Full lines are worked out from the finished grid and not from the ones forced above,
            // since the random fill and the crossings can complete others.
            fullRow[k] = fullCol[k] = true;
            for (int j = 0; j < 10; ++j) {
                fullRow[k] = fullRow[k] && filled[k][j];
                fullCol[k] = fullCol[k] && filled[j][k];
            }
        }
        std::map<const Block*, Vector2Int> expected;
        int removed = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                if (!filled[y][x]) continue;
                Block* block = b.SpawnBlock(&g.cell(x, y));
                // The two conditions are joined, so a block where a full row and a full column
                // cross is counted once.
                if (fullRow[y] || fullCol[x]) {
                    ++removed;
                    continue;
                }
                // Removed lines strictly between the block and its centre line.
                int dy = 0, dx = 0;
                // With rows 2 and 4 full, a block at y = 1 passes the first test for both and goes
                // up to 3. With rows 5 and 7 full, a block at y = 8 goes down to 6. A full line in
                // the other half never counts.
                for (int r = 0; r < 10; ++r) {
                    if (fullRow[r] && y < 5 && y < r && r < 5) ++dy;
                    if (fullRow[r] && y >= 5 && r >= 5 && r < y) --dy;
                    if (fullCol[r] && x < 5 && x < r && r < 5) ++dx;
                    if (fullCol[r] && x >= 5 && r >= 5 && r < x) --dx;
                }
                expected[block] = {x + dx, y + dy};
            }
        const int score = g.ds().score;
        Resolve(b);
        EXPECT_EQ(g.ds().score - score, FieldController::PointsForRemoved(removed));
        // Equal sizes, together with each remaining block being found in expected below, show that
        // exactly the right blocks survived.
        ASSERT_EQ(b.blocks.size(), expected.size());
        for (const auto& [id, pos] : Positions(b)) {
            ASSERT_TRUE(expected.count(id));
            EXPECT_EQ(Str(pos), Str(expected[id]));
        }
        ExpectConsistent(g);
        // Later rounds would mostly repeat the same failure, so the first bad one ends the loop.
        if (HasFailure()) break;
    }
}

TEST(LineRemoval, SurvivorsNeverCrossACentreLine) {
    std::mt19937 rng(77);
    BoardGame g;
    FieldController& b = g.board();
    for (int round = 0; round < 100; ++round) {
        b.ClearBlocks();
        // A nearly full board: every removal pattern moves many survivors.
        std::map<const Block*, Vector2Int> start;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (std::uniform_int_distribution<int>(0, 9)(rng) < 9) {
                    Block* block = b.SpawnBlock(&g.cell(x, y));
                    // The map is new in each round, so an address reused by a later block cannot
                    // bring back an old position.
                    start[block] = {x, y};
                }
        Resolve(b);
        for (const auto& [id, pos] : Positions(b)) {
            // at() throws for a block that was not there at the start, so a block appearing from
            // nowhere cannot slip through.
            const Vector2Int from = start.at(id);
            // Just the side is compared, not the distance: x or y must stay within 0-4 or within
            // 5-9.
            EXPECT_EQ(from.x < 5, pos.x < 5) << Str(from) << " -> " << Str(pos);
            EXPECT_EQ(from.y < 5, pos.y < 5) << Str(from) << " -> " << Str(pos);
        }
        ExpectConsistent(g);
        if (HasFailure()) break;
    }
}

TEST(FitTest, FindsAPlaceByTranslationOnlyUpToTheBoardsEdges) {
    struct Case {
        const char* name;
        Cells empty;  // every other cell is filled
        std::vector<int> fit, noFit;
    };
    // The straight four in column 3 takes 100 but not its turned form 101, so the test does not
    // rotate. At (9, 6) the 4x4 matrix of 100 hangs over the right edge with columns 10-12, yet it
    // fits, because empty matrix cells do not count.
    const std::vector<Case> cases = {
        {"a vertical gap of four in column 3", {{3, 2}, {3, 3}, {3, 4}, {3, 5}}, {100}, {101, 700, 200, 402}},
        {"a vertical gap at the top-right corner", {{9, 6}, {9, 7}, {9, 8}, {9, 9}}, {100}, {101}},
        {"a horizontal gap at the top-right corner", {{6, 9}, {7, 9}, {8, 9}, {9, 9}}, {101}, {100}},
        {"a square hole at the bottom left", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {700}, {100, 101, 500, 601}},
        {"a T with its bar at the bottom", {{4, 4}, {5, 4}, {6, 4}, {5, 5}}, {402}, {400, 401, 403, 700}},
        {"three cells only", {{0, 0}, {1, 0}, {2, 0}}, {}, {101, 201, 203, 301, 402}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardGame g;
        Cells all;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (std::find(c.empty.begin(), c.empty.end(), Vector2Int{x, y}) == c.empty.end()) all.push_back({x, y});
        Fill(g, all);
        for (int id : c.fit) EXPECT_TRUE(g.board().IsHavePlaceForFigure(FigureController::GetFigureForID(id))) << id;
        for (int id : c.noFit) EXPECT_FALSE(g.board().IsHavePlaceForFigure(FigureController::GetFigureForID(id))) << id;
    }
    BoardGame g;
    // An empty board takes all the figures and, once filled below, none of them: the two extremes
    // of the test.
    for (const Figure& f : FigureController::figures) EXPECT_TRUE(g.board().IsHavePlaceForFigure(&f)) << f.id;
    Fill(g, Row(0));
    for (int y = 1; y < 10; ++y) Fill(g, Row(y));
    // The placeholder has no filled cell that could collide, so even a full board has a place for
    // it. A slot showing it therefore counts as playable in this test.
    EXPECT_TRUE(g.board().IsHavePlaceForFigure(&FigureController::Placeholder())) << "no cells fit at once";
    for (const Figure& f : FigureController::figures) EXPECT_FALSE(g.board().IsHavePlaceForFigure(&f)) << f.id;
}

TEST(LoseCheck, PostsTheLoseMessageExactlyWhenNeitherOfferedFigureFits) {
    BoardGame g;
    Cells all;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (!(x == 3 && y >= 2 && y <= 5)) all.push_back({x, y});
    Fill(g, all);
    // Created before the first check and kept to the end, so its count runs over all three calls.
    LoseWatch lose;
    g.board().SetFigure(0, 100);
    g.board().SetFigure(1, 700);
    g.board().CheckLose();
    EXPECT_EQ(lose.count, 0) << "the straight four fits the gap";
    g.board().SetFigure(0, 700);
    g.board().SetFigure(1, 100);
    g.board().CheckLose();
    EXPECT_EQ(lose.count, 0) << "either slot will do";
    // Neither the lying four nor the square fits a gap one column wide, so this is the first call
    // that may post. A count of 1 then covers all three checks.
    g.board().SetFigure(0, 101);
    g.board().SetFigure(1, 700);
    g.board().CheckLose();
    EXPECT_EQ(lose.count, 1);
}

TEST(BorderClearing, LeavesOnlyTheCentreAndSavesTheClearedBoardOnBothSidesOfTheUndo) {
    BoardGame g;
    FieldController& b = g.board();
    Cells all;
    for (int y = 0; y < 10; ++y) all = all + Row(y);
    Fill(g, all);
    // Score and last score start out different, so finding 650 in both shows that lastScore is set
    // to the new total (500 + 150) and not raised by 150 on its own, which would give 630.
    g.ds().score = 500;
    g.ds().lastScore = 480;
    const int slot0 = b.haveFigures[0]->id;
    b.ClearBlocksAround();
    // What stays is columns and rows 3-6, a 4x4 square of 16 blocks; the other 84 of the 100 are
    // removed.
    ASSERT_EQ(b.blocks.size(), 16u);
    for (const Ref<Block>& r : b.blocks) EXPECT_TRUE(r->pos.x >= 3 && r->pos.x <= 6 && r->pos.y >= 3 && r->pos.y <= 6);
    EXPECT_EQ(g.ds().score, 650) << "84 blocks score 150";
    EXPECT_EQ(g.ds().lastScore, 650);
    EXPECT_EQ(b.haveFigures[0]->id, slot0) << "slot 0 is dealt again with what it showed";
    // Both saved boards hold the same blocks in the same order, so stepping back cannot return the
    // cleared rim.
    EXPECT_EQ(Saved(g.ds().blocksCurrent), Saved(g.ds().blocksPrevious));
    EXPECT_EQ(g.ds().blocksCurrent.Count(), 16);
    ExpectConsistent(g);

    // An undo now gives back the same cleared board and score.
    g.progress().BackMove();
    // SetStart builds the board from the record, so the blocks on show are cleared first; what is
    // counted afterwards comes from the saved data.
    b.ClearBlocks();
    b.SetStart();
    EXPECT_EQ(b.blocks.size(), 16u);
    EXPECT_EQ(g.ds().score, 650);

    // A board whose blocks all lie in the outer rings is emptied.
    b.ClearBlocks();
    // (2, 2) and (7, 7) lie diagonally next to the centre square, so they catch a border that is
    // one cell too narrow.
    Fill(g, Row(0) + Column(9) + Cells{{2, 2}, {7, 7}});
    b.ClearBlocksAround();
    EXPECT_TRUE(b.blocks.empty());
    ExpectConsistent(g);
}

TEST(FreeFigure, AnyFourTracedCellsArePlacedAndTheOfferStays) {
    BoardGame g;
    FieldController& b = g.board();
    GameManager::Inst()->isFreeFigure = true;
    b.SetFigure(0, 100);
    b.SetFigure(1, 101);
    // Four cells that are no figure at all.
    const Cells cells{{0, 0}, {2, 0}, {0, 2}, {3, 3}};
    // The markers are placed directly, without a touch, on cells that do not even touch each
    // other, so no catalogue figure can match them.
    for (std::size_t i = 0; i < cells.size(); ++i) b.blockSelectedList[i]->SetPos(cells[i]);
    b.SpawnRemoveMove();
    EXPECT_EQ(b.blocks.size(), 4u);
    EXPECT_EQ(b.haveFigures[0]->id, 100);
    EXPECT_EQ(b.haveFigures[1]->id, 101);
    // One point for each of the four blocks placed; no line is full, so nothing is added for
    // removal.
    EXPECT_EQ(g.ds().score, 4);

    // Two markers: nothing is placed, but the move is saved, a note plays and it vibrates.
    b.blockSelectedList[0]->SetPos({5, 5});
    b.blockSelectedList[1]->SetPos({6, 5});
    const std::size_t notes = g.Notes().size();
    g.device.vibrations.clear();
    // Emptied by hand, so the four entries expected below can come only from the save made by this
    // release.
    g.ds().blocksPrevious.Clear();
    b.SpawnRemoveMove();
    EXPECT_EQ(b.blocks.size(), 4u);
    EXPECT_EQ(g.ds().blocksPrevious.Count(), 4) << "saved: the board before the release is the previous one";
    EXPECT_EQ(g.Notes().size(), notes + 1);
    EXPECT_EQ(g.device.vibrations, std::vector<int>{25});
    // The two new markers stay selected after the release, while the four from the first move are
    // no longer among them.
    EXPECT_EQ(g.Markers().size(), 2u);
}

TEST(BoardSetUp, AFreshRecordDealsTwoFiguresOnAnEmptyBoard) {
    BoardGame g;
    FieldController& b = g.board();
    EXPECT_TRUE(b.blocks.empty());
    EXPECT_TRUE(g.Markers().empty());
    // An assert, because both slots are dereferenced right after it.
    ASSERT_TRUE(b.haveFigures[0] && b.haveFigures[1]);
    // Id 0 belongs to the placeholder, so a slot with any other id has been dealt a real figure.
    EXPECT_NE(b.haveFigures[0]->id, 0);
    EXPECT_NE(b.haveFigures[0]->id, b.haveFigures[1]->id);
}

TEST(BoardSetUp, RestoresTheSavedFiguresAndBlocksAndLeavesOutWhatCannotBeOnTheBoard) {
    BoardGame g;
    FieldController& b = g.board();
    DataSave& ds = g.ds();
    ds.idFigures.Set(0, 402);
    ds.idFigures.Set(1, 302);
    ds.idFigures.Set(2, 700);
    ds.blocksCurrent.Clear();
    // Three entries cannot be used: (10, 2) and (-1, 0) are off the board, and the second (4, 5)
    // finds its cell taken. That gives three blocks and three warnings.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {9, 9}, {4, 5}, {10, 2}, {-1, 0}, {4, 5}})
        ds.blocksCurrent.Add(BlockData(x, y));
    b.ClearBlocks();
    // Capturing starts just before SetStart, so warnings from building the scene are not counted.
    LogCapture log;
    b.SetStart();
    EXPECT_EQ(b.haveFigures[0]->id, 402);
    EXPECT_EQ(b.haveFigures[1]->id, 302);
    ASSERT_EQ(b.blocks.size(), 3u);
    // The restored blocks keep the order of the saved list, with the unusable entries left out.
    EXPECT_EQ(b.blocks[0]->pos, (Vector2Int{0, 0}));
    EXPECT_EQ(b.blocks[1]->pos, (Vector2Int{9, 9}));
    EXPECT_EQ(b.blocks[2]->pos, (Vector2Int{4, 5}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    ExpectConsistent(g);

    // A restart after a lost game: empty board, score 0, the figures last on offer.
    g.progress().SetNewGame();
    // SetNewGame changes the record; the board shows it after being cleared and set up again, the
    // same pair of calls as above.
    b.ClearBlocks();
    b.SetStart();
    EXPECT_TRUE(b.blocks.empty());
    EXPECT_EQ(g.ds().score, 0);
    EXPECT_EQ(b.haveFigures[0]->id, 402);
    EXPECT_EQ(b.haveFigures[1]->id, 302);
}

TEST(BoardSetUp, AnOlderRecordWithoutTheLastMovesFigureStillGetsItsBoardBack) {
    BoardGame g;
    FieldController& b = g.board();
    DataSave& ds = g.ds();
    // Clear and Add leave a list of two entries, whereas Set on the existing list would have kept
    // its third.
    ds.idFigures.Clear();
    ds.idFigures.Add(501);
    ds.idFigures.Add(100);
    ds.blocksCurrent.Clear();
    ds.blocksCurrent.Add(BlockData(2, 3));
    b.ClearBlocks();
    LogCapture log;
    b.SetStart();
    EXPECT_EQ(b.haveFigures[0]->id, 501);
    EXPECT_EQ(b.haveFigures[1]->id, 100);
    ASSERT_EQ(b.blocks.size(), 1u);
    // The saved block is valid and both offered ids exist, so the one warning is about the missing
    // third entry, which does not stop the set-up.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}
