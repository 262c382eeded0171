// Tracing figures on the Game scene's board the way a player does: the finger goes down
// on a cell's screen position, slides across cells (through the gaps between them) and
// is lifted anywhere on the screen. Everything goes through the pointer event system.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/BoardGame.h"
#include "gameflow/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "uikit/KButton.h"

namespace {
using boardtest::BoardGame;
using Cells = std::vector<Vector2Int>;

// The blocks on the board, sorted.
Cells Blocks(const BoardGame& g) {
    Cells out;
    for (const Ref<Block>& b : g.board().blocks)
        if (b) out.push_back(b->pos);
    std::sort(out.begin(), out.end(), [](Vector2Int a, Vector2Int b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return out;
}
Cells Sorted(Cells c) {
    std::sort(c.begin(), c.end(), [](Vector2Int a, Vector2Int b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return c;
}

// Slot 0 offers `id`, slot 1 something else, on an empty board.
void Offer(BoardGame& g, int id) {
    g.board().ClearBlocks();
    g.board().SetFigure(1, id == 700 ? 100 : 700);
    g.board().SetFigure(0, id);
}

// A kit button on the Game scene's canvas, off the board: `corner` (0 … 1 per axis) picks
// the corner of the screen it sits in.
Vector2 AddButton(const std::string& action, Vector2 corner) {
    GameObject* canvas = nullptr;
    for (Canvas* c : Engine::Current().FindAll<Canvas>()) canvas = c->gameObject();
    GameObject* obj = RectTransform::Create("Button " + action, canvas);
    const Vector2 inset{corner.x < 0.5f ? 20.0f : -20.0f, corner.y < 0.5f ? 20.0f : -20.0f};
    RectTransform::Place(*obj, corner, corner, inset, {300, 120});
    Image* img = obj->AddComponent<Image>();
    auto* button = obj->AddComponent<KButton>();
    button->actionName = action;
    button->soundName = "-";
    button->image = img;
    Engine::Current().Step(1.0 / 60);
    return RectTransform::ScreenCenter(*obj);
}
}  // namespace

TEST(TracingScenario, ATracedLIsRecognisedWhereverItIsDrawnAndInWhateverOrder) {
    const std::vector<Cells> cases = {
        {{3, 5}, {3, 6}, {3, 7}, {4, 7}},
        {{0, 0}, {0, 1}, {0, 2}, {1, 2}},
        {{9, 9}, {8, 9}, {8, 8}, {8, 7}},  // drawn from its far end
        {{6, 0}, {6, 1}, {7, 2}, {6, 2}},  // one cell skipped over and back
    };
    BoardGame g;
    for (const Cells& trace : cases) {
        Offer(g, 200);
        g.Trace(trace);
        // Recognised as the offered 200: placed where it was drawn, the markers gone.
        EXPECT_EQ(Blocks(g), Sorted(trace));
        EXPECT_EQ(g.ds().idFigures[2], 200);
        EXPECT_TRUE(g.Markers().empty());
    }
    // The same shape with 200 not on offer stays a trace.
    g.board().ClearBlocks();
    g.board().SetFigure(0, 700);
    g.board().SetFigure(1, 100);
    g.Trace(cases[0]);
    EXPECT_TRUE(Blocks(g).empty());
    EXPECT_EQ(g.Markers().size(), 4u);
}

TEST(TracingScenario, AFigureCanBeBuiltOverSeveralPresses) {
    BoardGame g;
    Offer(g, 402);
    g.Trace({{2, 2}});
    g.Trace({{3, 2}});
    EXPECT_TRUE(Blocks(g).empty());
    g.Trace({{4, 2}, {3, 3}});
    EXPECT_EQ(Blocks(g), (Cells{{2, 2}, {3, 2}, {4, 2}, {3, 3}}));
}

TEST(TracingScenario, FiveCellsInARowLeaveTheLastFourWithANoteEach) {
    BoardGame g;
    Offer(g, 101);
    g.Press(2, 3);
    for (int x = 3; x <= 6; ++x) g.SlideTo(x, 3);
    EXPECT_EQ(g.Markers(), (Cells{{6, 3}, {5, 3}, {4, 3}, {3, 3}}));
    EXPECT_EQ(g.Notes().size(), 5u);
    EXPECT_TRUE(Blocks(g).empty()) << "nothing happens before the finger is lifted";
    g.Release();
    EXPECT_EQ(Blocks(g), (Cells{{3, 3}, {4, 3}, {5, 3}, {6, 3}}));
}

TEST(TracingScenario, MarkersFarFromTheNewestOneAreDropped) {
    BoardGame g;
    g.Trace({{0, 0}});
    g.Trace({{1, 0}});
    g.Trace({{2, 0}});
    g.Trace({{5, 0}});  // 5 from (0, 0), exactly 4 from (1, 0)
    EXPECT_EQ(g.Markers(), (Cells{{5, 0}, {2, 0}, {1, 0}}));

    g.board().DeSelectedBlocks();
    g.Trace({{0, 0}});
    g.Trace({{3, 3}});  // a diagonal of 4.24
    EXPECT_EQ(g.Markers(), (Cells{{3, 3}}));
    g.Trace({{3, 7}});  // straight up by 4
    EXPECT_EQ(g.Markers(), (Cells{{3, 7}, {3, 3}}));
}

TEST(TracingScenario, FilledAndAlreadyMarkedCellsTakeNoMarkerAndPlayNoNote) {
    BoardGame g;
    g.board().SpawnBlock(&g.cell(4, 4));
    g.board().SpawnBlock(&g.cell(5, 4));
    g.Press(3, 4);
    g.SlideTo(6, 4);  // over the two blocks
    g.SlideTo(5, 4);  // back onto a block
    g.SlideTo(6, 5);
    g.SlideTo(6, 4);  // back onto a marked cell
    g.SlideTo(3, 4, 8);
    g.Release();
    EXPECT_EQ(g.Markers(), (Cells{{6, 5}, {6, 4}, {3, 4}}));
    EXPECT_EQ(g.Notes().size(), 3u);
    // Every note is the piano's.
    for (const auto& p : *g.audio.played) {
        if (p.clip.rfind("5/", 0) == 0) { EXPECT_EQ(p.group, "piano"); }
    }
}

TEST(TracingScenario, NothingIsTracedWhileABoostIsArmed) {
    BoardGame g;
    g.board().boostNum.SetValue(1);
    g.Trace({{1, 1}, {2, 1}, {3, 1}});
    EXPECT_EQ(Blocks(g), (Cells{{1, 1}})) << "the press used the fill boost; the slide did nothing";
    g.board().boostNum.SetValue(2);
    g.Trace({{1, 5}});
    EXPECT_TRUE(g.Markers().empty());
    EXPECT_TRUE(g.Notes().empty());
    g.board().boostNum.SetValue(0);
    g.Trace({{1, 2}, {2, 2}});
    EXPECT_EQ(g.Markers(), (Cells{{2, 2}, {1, 2}}));
    EXPECT_EQ(g.Notes().size(), 2u);
}

TEST(TracingScenario, ABoostButtonClickHidesTheMarkers) {
    BoardGame g;
    const Vector2 boost1 = AddButton("boost_1", {0, 0});
    const Vector2 boost2 = AddButton("boost_2", {1, 0});
    const Vector2 other = AddButton("share", {0.5f, 0});
    for (Vector2 button : {boost1, boost2}) {
        g.Trace({{1, 1}, {2, 1}, {2, 2}});
        ASSERT_EQ(g.Markers().size(), 3u);
        g.input.PointerDown(other);
        g.input.PointerUp(other, 0, 1);
        g.Step(2);
        EXPECT_EQ(g.Markers().size(), 3u) << "other buttons leave the trace alone";
        g.input.PointerDown(button);
        g.input.PointerUp(button, 0, 1);
        g.Step(2);
        EXPECT_TRUE(g.Markers().empty());
        EXPECT_NE(g.board().boostNum.Value(), 0);
        g.board().boostNum.SetValue(0);  // back to tracing for the next button
    }
}

TEST(TracingScenario, AMouseMovingWithNoButtonHeldTracesNothing) {
    BoardGame g;
    Offer(g, 200);
    const Cells trace = {{3, 5}, {3, 6}, {3, 7}, {4, 7}};
    g.Hover(trace[0].x, trace[0].y);
    for (std::size_t i = 1; i < trace.size(); ++i) g.SlideTo(trace[i].x, trace[i].y);
    EXPECT_TRUE(g.Markers().empty()) << "hovering the mouse marks no cell";
    EXPECT_TRUE(g.Notes().empty()) << "and plays no note";
    // A later click off the board does not place what the mouse passed over.
    g.input.PointerDown({5, 5});
    g.input.PointerUp({5, 5}, 0, 1);
    g.Step(2);
    EXPECT_TRUE(Blocks(g).empty());
    EXPECT_EQ(g.ds().idFigures[2], 0);
    // With the button held the same path is a trace, and is placed.
    g.Trace(trace);
    EXPECT_EQ(Blocks(g), Sorted(trace));
    EXPECT_GE(g.Notes().size(), trace.size()) << "a note for each traced cell";
}

TEST(TracingScenario, LiftingTheFingerAnywhereEndsThePress) {
    BoardGame g;
    const Vector2 button = AddButton("share", {1, 1});
    Offer(g, 200);
    // Trace toward the top-right corner, slide off the board onto a button there and lift.
    g.Press(8, 7);
    g.SlideTo(8, 8);
    g.SlideTo(8, 9);
    g.SlideTo(9, 9);
    EXPECT_TRUE(g.board().isPress.Value());
    g.SlideToScreen(button, 10);
    EXPECT_TRUE(Blocks(g).empty());
    g.Release();
    EXPECT_FALSE(g.board().isPress.Value());
    EXPECT_EQ(Blocks(g), (Cells{{8, 7}, {8, 8}, {8, 9}, {9, 9}}));
    ASSERT_EQ(g.device.vibrations, std::vector<int>{25});

    // In free-figure mode every release resolves (and vibrates), so each one shows.
    GameManager::Inst()->isFreeFigure = true;
    // A tap on the button is a press of its own: its release resolves again.
    g.input.PointerDown(button);
    g.input.PointerUp(button, 0, 1);
    g.Step(2);
    EXPECT_EQ(g.device.vibrations.size(), 2u);

    // Down and up within one frame, off the board: one release.
    const Vector2 corner{20, 20};
    g.input.PointerDown(corner);
    g.input.PointerUp(corner);
    g.Step();
    EXPECT_FALSE(g.board().isPress.Value());
    EXPECT_EQ(g.device.vibrations.size(), 3u);
}
