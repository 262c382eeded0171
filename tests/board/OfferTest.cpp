// The two figures on offer, their previews, recognition of the four markers and the
// piano walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BoardGame.h"
#include "board/FigureController.h"
#include "board/FigureField.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/ui/Image.h"
#include "services/KLab.h"

namespace {
using boardtest::BoardGame;

// The slot pointer is followed unchecked, so a figure must already be dealt there.
int Slot(const FieldController& b, int i) { return b.haveFigures[static_cast<std::size_t>(i)]->id; }

// Where the four preview blocks stand, from the preview area's centre.
std::vector<Vector2> PreviewBlocks(const FieldController& b, int slot) {
    // Results keep the order of figureBlocks, so entry k is the same block from call to call and
    // can be compared by index.
    std::vector<Vector2> out;
    for (const Ref<GameObject>& block : b.figureFields[static_cast<std::size_t>(slot)]->figureBlocks)
        out.push_back(block->transform.localPosition.XY());
    return out;
}

// Hiding all the markers first keeps an earlier placement from adding cells to the new shape. With
// three cells the fourth marker stays hidden. The list is indexed unchecked, so cells must not
// outnumber the markers.
void PlaceMarkers(FieldController& b, const std::vector<Vector2Int>& cells) {
    b.DeSelectedBlocks();
    for (std::size_t i = 0; i < cells.size(); ++i) b.blockSelectedList[i]->SetPos(cells[i]);
}
}  // namespace

TEST(Offer, ARandomDealNeverRepeatsAFigureOnOfferAGivenIdIsTakenAsItIs) {
    BoardGame g;
    FieldController& b = g.board();
    EXPECT_NE(Slot(b, 0), Slot(b, 1)) << "the scene deals two different figures";

    // Id 0 asks for a random deal. Both slots are set again on each pass, so every draw must avoid
    // the same two figures: 402 in the other slot and 302, which it replaces.
    for (int i = 0; i < 400; ++i) {
        b.SetFigure(0, 402);
        b.SetFigure(1, 302);
        b.SetFigure(1, 0);
        ASSERT_NE(Slot(b, 1), 402);
        ASSERT_NE(Slot(b, 1), 302);
        ASSERT_EQ(Slot(b, 0), 402);
    }

    // Only the random deal avoids repeats; a given id may put the same figure in both slots.
    b.SetFigure(1, 302);
    b.SetFigure(0, 302);
    EXPECT_EQ(Slot(b, 0), 302);
    EXPECT_EQ(Slot(b, 1), 302);
    EXPECT_EQ(b.haveFigures[0], FigureController::GetFigureForID(302)) << "slots point at catalogue entries";

    // A given id still costs the random draw, so a replay deals the same figures after it.
    Random::Seed(99);
    // Both slots hold 302 here, so this draw gets the exclusions that the deal below would use. If
    // SetFigure skipped its draw for a given id, the next random value would differ.
    FigureController::GetRandomFigure({302, 302});
    const uint32_t after = Random::Next();
    Random::Seed(99);
    b.SetFigure(0, 700);
    EXPECT_EQ(Random::Next(), after);
}

TEST(Offer, AnIdOutsideTheCatalogueKeepsTheRandomDealWithAWarning) {
    BoardGame g;
    FieldController& b = g.board();
    b.SetFigure(0, 402);
    b.SetFigure(1, 302);
    LogCapture log;
    // The catalogue has no 104, so the random figure stays in the slot, still differing from 402
    // in the other slot and from the replaced 302.
    b.SetFigure(1, 104);
    ASSERT_NE(b.haveFigures[1], nullptr);
    EXPECT_NE(Slot(b, 1), 402);
    EXPECT_NE(Slot(b, 1), 302);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "104"));
}

TEST(Offer, PreviewBlocksSlideIntoTheFigureFromTheLowerLeftOfTheirGrid) {
    BoardGame g;
    FieldController& b = g.board();
    // Cells of 62 with gaps of 6 on a 278-unit area: centres at -102, -34, 34, 102.
    const std::vector<Vector2> row = {{-102, -102}, {-34, -102}, {34, -102}, {102, -102}};
    // Four cells and three gaps take 4 * 62 + 3 * 6 = 266 units, leaving 6 on each side of 278.
    // The first centre is then -139 + 6 + 31 = -102, and each next one is 68 further.
    const std::vector<Vector2> column = {{-102, -102}, {-102, -34}, {-102, 34}, {-102, 102}};
    // Blocks are listed row by row from the bottom, left to right within a row, so the block that
    // sticks out at the top comes last.
    const std::vector<Vector2> l200 = {{-102, -102}, {-102, -34}, {-102, 34}, {-34, 34}};
    const std::vector<Vector2> square = {{-102, -102}, {-34, -102}, {-102, -34}, {-34, -34}};

    // A failed size check leaves only this lambda, before the loop can index past the end of got.
    auto expectAt = [&](int slot, const std::vector<Vector2>& want) {
        const auto got = PreviewBlocks(b, slot);
        ASSERT_EQ(got.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(got[k].x, want[k].x, 0.01f) << "slot " << slot << " block " << k;
            EXPECT_NEAR(got[k].y, want[k].y, 0.01f) << "slot " << slot << " block " << k;
        }
    };
    b.SetFigure(0, 101);
    b.SetFigure(1, 100);
    g.Step(20);
    expectAt(0, row);
    expectAt(1, column);

    // A new deal mid-slide starts from wherever the blocks are and ends on the new shape.
    b.SetFigure(0, 200);
    // Six steps catch the slide part way: the last block leaves the row at y -102 for y 34, so a
    // value strictly between shows that it is still moving.
    g.Step(6);
    const auto mid = PreviewBlocks(b, 0);
    EXPECT_GT(mid[3].y, -102.0f);
    EXPECT_LT(mid[3].y, 34.0f);
    // The earlier slide to 200 is still running, so this deal must replace its targets or the
    // blocks would not settle on the square.
    b.SetFigure(0, 700);
    g.Step(20);
    expectAt(0, square);
    b.SetFigure(0, 200);
    g.Step(20);
    expectAt(0, l200);
}

TEST(Recognition, FindsEveryFigureAtAnyOffsetAndNothingElse) {
    BoardGame g;
    FieldController& b = g.board();
    // The largest offset of 6 plus a grid index of 3 reaches cell 9. Comparing with the address of
    // f demands the catalogue entry itself, not just an equal id.
    for (const Figure& f : FigureController::figures)
        for (Vector2Int off : {Vector2Int{0, 0}, Vector2Int{3, 5}, Vector2Int{6, 6}, Vector2Int{9 - 3, 0}}) {
            std::vector<Vector2Int> cells;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    if (f.m[y][x] == 1) cells.push_back({x + off.x, y + off.y});
            // The marker order does not matter.
            std::reverse(cells.begin(), cells.end());
            PlaceMarkers(b, cells);
            EXPECT_EQ(b.FindFigureForSelectedBlocks(), &f) << f.id << " at " << off;
        }

    // Taking (3, 5) off each cell leaves (0, 0), (0, 1), (0, 2) and (1, 2), the shape of figure
    // 200.
    PlaceMarkers(b, {{3, 5}, {3, 6}, {3, 7}, {4, 7}});
    ASSERT_NE(b.FindFigureForSelectedBlocks(), nullptr);
    EXPECT_EQ(b.FindFigureForSelectedBlocks()->id, 200);

    PlaceMarkers(b, {{0, 0}, {1, 0}, {2, 0}, {1, 2}});
    EXPECT_EQ(b.FindFigureForSelectedBlocks(), nullptr);
    EXPECT_EQ(g.Markers().size(), 4u) << "an unknown shape leaves the markers shown";

    // These cells lie in a line, but a hidden fourth marker means there is no figure to find.
    PlaceMarkers(b, {{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(b.FindFigureForSelectedBlocks(), nullptr);
}

TEST(Markers, PickTheFirstHiddenOneElseTheOldestAndMoveItToTheFront) {
    BoardGame g;
    FieldController& b = g.board();
    // The markers are kept in their first order because MoveUpBlockSelected reorders the list
    // itself.
    std::vector<BlockSelected*> m;
    for (const Ref<BlockSelected>& r : b.blockSelectedList) m.push_back(r.Get());
    EXPECT_EQ(b.GetBlockSelected(), m[0]);
    m[0]->SetPos({1, 1});
    m[2]->SetPos({2, 2});
    // Markers 0 and 2 are shown, so the first hidden one is 1, although 3 is hidden too.
    EXPECT_EQ(b.GetBlockSelected(), m[1]);
    m[1]->SetPos({3, 3});
    m[3]->SetPos({4, 4});
    EXPECT_EQ(b.GetBlockSelected(), m[3]) << "all shown: the last of the list";
    // Moving the third marker up shifts the two before it down by one: 0, 1, 2, 3 becomes 2, 0, 1,
    // 3.
    b.MoveUpBlockSelected(m[2]);
    EXPECT_EQ(b.blockSelectedList[0].Get(), m[2]);
    EXPECT_EQ(b.blockSelectedList[1].Get(), m[0]);
    EXPECT_EQ(b.blockSelectedList[3].Get(), m[3]);

    // A hidden marker's pictures go with it, where it stands.
    b.DeSelectedBlocks();
    for (BlockSelected* s : m) {
        EXPECT_EQ(s->pos, BlockSelected::kOffBoard);
        EXPECT_FALSE(s->aureImage->gameObject()->activeSelf());
        EXPECT_FALSE(s->blockImage->gameObject()->activeSelf());
    }
    m[1]->SetPos({0, 3}, g.cell(0, 3).gameObject()->WorldPosition());
    EXPECT_TRUE(m[1]->aureImage->gameObject()->activeSelf());
    EXPECT_TRUE(m[1]->blockImage->gameObject()->activeSelf());
    // One negative coordinate is enough to hide a marker, even with a valid row.
    m[1]->SetPos({-1, 4});
    EXPECT_FALSE(m[1]->isShow.Value());
}

namespace {
// One step of the walk: the note before it, the coin (true for up), the step drawn and the note
// expected after it.
struct NoteCase {
    int last;
    bool up;
    int step;
    int next;
};
}  // namespace

TEST(PianoWalk, StepsUpOrDownWithinOneToSeven) {
    const std::vector<NoteCase> cases = {
        {7, true, 2, 5},   // from the top, up turns down
        {1, false, 2, 3},  // from the bottom, down turns up
        {6, true, 3, 7},   // clamped at the top
        {2, false, 3, 1},  // clamped at the bottom
        {7, false, 1, 5},  // down from 7 falls twice
        {7, false, 2, 3}, {7, false, 3, 1}, {3, true, 1, 4},  {3, false, 2, 1}, {4, false, 3, 1},
        {5, true, 3, 7},  {1, true, 3, 4},  {1, false, 1, 2}, {6, false, 1, 5},
    };
    BoardGame g;
    FieldController& b = g.board();
    EXPECT_EQ(b.lastSoundNum, 3) << "a game scene starts from note 3";
    for (const NoteCase& c : cases) {
        // A seed whose first two draws are this coin and this step.
        uint32_t seed = 1;
        // The search draws the coin before the step, the order PlaySoundPiano must use for the
        // seed to give the wanted pair.
        for (;; ++seed) {
            Random::Seed(seed);
            const bool up = KLab::Rbool(0.5f);
            const int step = Random::Range(1, 4);
            if (up == c.up && step == c.step) break;
        }
        // The search has used up both draws, so seeding again lets PlaySoundPiano receive them.
        Random::Seed(seed);
        b.lastSoundNum = c.last;
        // Sounds pile up across the cases, so the count before the call shows that exactly one was
        // added.
        const std::size_t played = g.audio.played->size();
        b.PlaySoundPiano();
        EXPECT_EQ(b.lastSoundNum, c.next) << c.last << (c.up ? " up " : " down ") << c.step;
        ASSERT_EQ(g.audio.played->size(), played + 1);
        EXPECT_EQ(g.audio.played->back().clip, "5/" + std::to_string(c.next));
        EXPECT_EQ(g.audio.played->back().group, "piano");
    }
}
