// The grid of the Game scene, the block store, block slides and the removal effect.
#include <gtest/gtest.h>

#include <cmath>

#include "support/BoardGame.h"
#include "board/Block.h"
#include "board/EffectsController.h"
#include "board/ParticleBurst.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BoardPalette.h"

namespace {
using boardtest::BoardGame;

// WorldPosition has three components; z is dropped because the tests compare places on the board's
// plane.
Vector2 World(const GameObject& o) { return o.WorldPosition().XY(); }
Vector2 CellCentre(BoardGame& g, int x, int y) { return World(*g.cell(x, y).gameObject()); }

// The axes are compared one by one, so a failure shows which one is off. The default eps absorbs
// float rounding in the layout and at the end of a tween.
void ExpectAt(Vector2 got, Vector2 want, float eps = 0.01f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

// A child marked for destruction can still be in the child list, so it is not counted.
// EffectsController::Inst() is dereferenced, so a BoardGame has to be alive here.
std::size_t EffectCount() {
    GameObject* path = EffectsController::Inst()->effetcsPath.Get();
    std::size_t n = 0;
    for (std::size_t i = 0; i < path->ChildCount(); ++i) n += path->Child(i)->IsDestroyPending() ? 0 : 1;
    return n;
}
}  // namespace

TEST(BoardGrid, CellsAreLaidOutRowByRowAndCentredInTheBoardArea) {
    BoardGame g;
    Field& f = g.field();
    ASSERT_EQ(f.cellList.size(), 100u);
    // The flat list runs along x first, so index = y * 10 + x and entry 10 is the first cell of
    // the second row.
    EXPECT_EQ(f.cellList[10]->pos, (Vector2Int{0, 1}));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(f.cells[y][x]->pos, (Vector2Int{x, y}));

    // One step past each edge. With the flat index alone, {10, 0} would give 10 and wrap round to
    // cell (0, 1), so both coordinates need their own bounds check.
    for (Vector2Int off : {Vector2Int{-1, 0}, Vector2Int{0, -1}, Vector2Int{10, 0}, Vector2Int{0, 10}})
        EXPECT_EQ(f.GetCellToPos(off), nullptr) << off;
    ASSERT_NE(f.GetCellToPos({9, 9}), nullptr);
    EXPECT_EQ(f.GetCellToPos({9, 9})->pos, (Vector2Int{9, 9}));

    // 80-unit cells with 4-unit gaps: the outer centres sit 378 units either side of the
    // board's centre, columns from the left and rows from the bottom.
    const Vector2 centre = World(*f.fieldRect);
    // Neighbouring centres are 80 + 4 = 84 units apart and the board's centre lies at index 4.5 on
    // both axes: (0 - 4.5) * 84 = -378, and cell (5, 4) gives (42, -42).
    ExpectAt(CellCentre(g, 0, 0) - centre, {-378, -378});
    ExpectAt(CellCentre(g, 9, 0) - centre, {378, -378});
    ExpectAt(CellCentre(g, 0, 9) - centre, {-378, 378});
    ExpectAt(CellCentre(g, 5, 4) - centre, {42, -42});
    EXPECT_EQ(RectTransform::Size(*g.cell(3, 3).gameObject()), (Vector2{80, 80}));

    // The screen helper agrees with the layout: row 0 is at the bottom of the screen.
    const Vector2 bottomLeft = BoardGame::Screen(0, 0), topRight = BoardGame::Screen(9, 9);
    EXPECT_LT(bottomLeft.x, topRight.x);
    EXPECT_GT(bottomLeft.y, topRight.y);
    // Going from screen to canvas adds a scaling step, hence the wider tolerance of half a unit,
    // still tiny beside an 80-unit cell.
    ExpectAt(CanvasScaler::ScreenToCanvas(bottomLeft), CellCentre(g, 0, 0), 0.5f);
    EXPECT_FALSE(scenes::CellScreenPosition(10, 3).has_value());
}

TEST(BoardStore, SpawnsFindsAndRemovesBlocksAndRecomputesOccupancy) {
    BoardGame g;
    FieldController& b = g.board();
    Block* a = b.SpawnBlock(&g.cell(2, 3));
    Block* c = b.SpawnBlock(&g.cell(7, 1));
    ASSERT_EQ(b.blocks.size(), 2u);
    EXPECT_TRUE(g.cell(2, 3).isFilled);
    EXPECT_EQ(g.cell(2, 3).block.Get(), a);
    EXPECT_EQ(a->cellLocation.Get(), &g.cell(2, 3));
    ExpectAt(World(*a->gameObject()), CellCentre(g, 2, 3));  // at once, no slide

    b.RemoveBlock(a);
    g.Step();
    EXPECT_EQ(b.GetBlockToPos({2, 3}), nullptr);
    EXPECT_EQ(b.GetBlockToPos({7, 1}), c);
    EXPECT_EQ(b.blocks.size(), 1u);
    // isFilled is kept apart from the block list: RemoveBlock leaves it set until
    // ClearCellsWithoutBlock rebuilds it. Code that tests isFilled after a removal must run the
    // recompute first.
    EXPECT_TRUE(g.cell(2, 3).isFilled) << "stays marked until the occupancy recompute";
    EXPECT_EQ(g.cell(2, 3).block.Get(), nullptr);
    EXPECT_EQ(EffectCount(), 1u);

    b.ClearCellsWithoutBlock();
    EXPECT_FALSE(g.cell(2, 3).isFilled);
    EXPECT_TRUE(g.cell(7, 1).isFilled);
    // Cell (7, 1) is still occupied, yet its block reference is null now. After a recompute, look
    // a block up with GetBlockToPos, not through the cell.
    EXPECT_EQ(g.cell(7, 1).block.Get(), nullptr) << "the recompute drops every cell's block";
}

TEST(BoardStore, ClearBlocksWipesTheBoardWithoutEffects) {
    BoardGame g;
    FieldController& b = g.board();
    for (int x = 0; x < 10; ++x) b.SpawnBlock(&g.cell(x, 4));
    b.SpawnBlock(&g.cell(0, 0));
    b.ClearBlocks();
    // A frame passes before the child count is read, since objects pending destruction may still
    // hang under blockPath until then.
    g.Step();
    EXPECT_TRUE(b.blocks.empty());
    EXPECT_EQ(b.blockPath->ChildCount(), 0u);
    EXPECT_EQ(EffectCount(), 0u);
    for (const Ref<Cell>& cell : g.field().cellList) {
        EXPECT_FALSE(cell->isFilled) << cell->pos;
        EXPECT_EQ(cell->block.Get(), nullptr) << cell->pos;
    }
}

TEST(BlockSlide, AZeroStepStaysAndTwoStepsSlideAsOne) {
    BoardGame g;
    Block* still = g.board().SpawnBlock(&g.cell(4, 4));
    // The count is compared with its value just before the call, so tweens already running in the
    // scene do not matter.
    const std::size_t tweens = TweenSystem::Current().ActiveCount();
    still->MoveOnModStep();
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), tweens);
    g.Step(20);
    EXPECT_EQ(still->pos, (Vector2Int{4, 4}));
    ExpectAt(World(*still->gameObject()), CellCentre(g, 4, 4));

    Block* b = g.board().SpawnBlock(&g.cell(3, 8));
    // Steps add up until MoveOnModStep uses them: (0, -1) twice gives (0, -2), which takes the
    // block from (3, 8) to (3, 6) in one slide.
    b->SetModMoveStep({0, -1});
    b->SetModMoveStep({0, -1});
    EXPECT_EQ(b->modMoveStep, (Vector2Int{0, -2}));
    b->MoveOnModStep();
    // The new place is taken at once; the picture follows.
    EXPECT_EQ(b->pos, (Vector2Int{3, 6}));
    EXPECT_EQ(b->cellLocation.Get(), &g.cell(3, 6));
    EXPECT_EQ(b->modMoveStep, (Vector2Int{}));
    EXPECT_TRUE(g.cell(3, 8).isFilled) << "the old cell waits for the recompute";

    const float from = CellCentre(g, 3, 8).y, to = CellCentre(g, 3, 6).y;
    g.Step(8);  // 0.133 s: under way, never past the target
    const float mid = World(*b->gameObject()).y;
    EXPECT_LT(mid, from);
    EXPECT_GT(mid, to);
    g.Step(8);  // 0.267 s: every slide lasts 0.15 - 0.25 s
    ExpectAt(World(*b->gameObject()), CellCentre(g, 3, 6));
}

TEST(BlockSlide, ANewPlacementTakesOverFromASlideUnderWay) {
    BoardGame g;
    Block* b = g.board().SpawnBlock(&g.cell(0, 0));
    // After 6 frames this half-second slide has run 0.1 s. The 40 frames that follow go well past
    // its end, so if it were still alive it would drag the block back to (0, 9) after the second
    // slide finished.
    b->SetPosCell(&g.cell(0, 9), 0.5f);
    g.Step(6);
    b->SetPosCell(&g.cell(5, 0), 0.1f);
    g.Step(40);
    ExpectAt(World(*b->gameObject()), CellCentre(g, 5, 0));
}

TEST(BlockRemoval, PlaysTheBurstWhereTheBlockIsEvenMidSlideAndClearsItAway) {
    BoardGame g;
    FieldController& board = g.board();
    Block* quiet = board.SpawnBlock(&g.cell(1, 1));
    quiet->DestroyBlock(false);
    g.Step();
    EXPECT_EQ(EffectCount(), 0u);
    EXPECT_TRUE(g.cell(1, 1).isFilled) << "only the recompute clears a cell";

    Block* b = board.SpawnBlock(&g.cell(2, 2));
    b->SetPosCell(&g.cell(2, 7), 0.2f);
    g.Step(6);
    const Vector2 where = World(*b->gameObject());
    // These two asserts prove that the block is strictly between its cells after 0.1 s of a 0.2 s
    // slide. Otherwise a burst placed at a cell's centre would pass as well.
    ASSERT_GT(where.y, CellCentre(g, 2, 2).y + 1);
    ASSERT_LT(where.y, CellCentre(g, 2, 7).y - 1);
    b->DestroyBlock(true);
    ASSERT_EQ(EffectCount(), 1u);
    GameObject* effect = EffectsController::Inst()->effetcsPath->Child(0);
    ExpectAt(World(*effect), where);
    auto* burst = effect->GetComponent<ParticleBurst>();
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->IsPlaying());

    // The squares fly apart in the block's colours and fade.
    auto particles = [&] {
        // The images are collected afresh on each call because they vanish as the burst ends. The
        // lambda uses the raw effect pointer, so it must not be called once the effect object is
        // gone.
        std::vector<Image*> out;
        effect->GetComponentsInChildren<Image>(out);
        return out;
    };
    g.Step(15);  // a quarter of a second
    const auto flying = particles();
    ASSERT_GE(flying.size(), 6u);
    float spread = 0;
    for (Image* p : flying) {
        // The spread is the distance of the furthest square from the start; the 40 units asked for
        // below are half a cell's width.
        spread = std::max(spread, Vector2::Distance(World(*p->gameObject()), where));
        EXPECT_LT(p->color.a, 1.0f);
        EXPECT_NEAR(p->color.r, BoardPalette::particle.r, 1e-4);
        // The squares fly over the board, so they must not catch touches meant for what lies
        // beneath.
        EXPECT_FALSE(p->raycastTarget);
    }
    EXPECT_GT(spread, 40.0f);

    // 15 + 48 = 63 frames, about 1.05 s: the squares are gone but the effect object still exists,
    // so burst may still be read.
    g.Step(48);  // past a second: nothing left to see
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_TRUE(particles().empty());
    // 93 frames in all, about 1.55 s. From here effect and burst may dangle, so the check goes
    // through EffectCount.
    g.Step(30);  // past 1.5 s: the effect object is gone
    EXPECT_EQ(EffectCount(), 0u);
}
