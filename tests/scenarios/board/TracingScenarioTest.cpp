// Tracing figures on the Game scene's board the way a player does: the finger goes down
// on a cell's screen position, slides across cells (through the gaps between them) and
// is lifted anywhere on the screen. Everything goes through the pointer event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../board/BoardGame.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "uikit/KButton.h"

namespace {
using boardtest::BoardGame;
using Cells = std::vector<Vector2Int>;

std::vector<std::string> Recognised(const LogCapture& log) {
    std::vector<std::string> out;
    for (const LogEntry& e : log.Entries())
        if (e.level == LogLevel::Info && e.text.rfind("figure ", 0) == 0) out.push_back(e.text);
    return out;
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
    struct Case {
        Cells trace;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{3, 5}, {3, 6}, {3, 7}, {4, 7}}, "figure 200 at (3, 5)"},
        {{{0, 0}, {0, 1}, {0, 2}, {1, 2}}, "figure 200 at (0, 0)"},
        {{{9, 9}, {8, 9}, {8, 8}, {8, 7}}, "figure 200 at (8, 7)"},  // drawn from its far end
        {{{6, 0}, {6, 1}, {7, 2}, {6, 2}}, "figure 200 at (6, 0)"},  // one cell skipped over and back
    };
    BoardGame g;
    for (const Case& c : cases) {
        LogCapture log;
        g.Trace(c.trace);
        EXPECT_EQ(Recognised(log), std::vector<std::string>{c.expected});
        // Without the move resolution the markers stay where they were drawn.
        EXPECT_EQ(g.Markers().size(), 4u);
    }
}

TEST(TracingScenario, AFigureCanBeBuiltOverSeveralPresses) {
    BoardGame g;
    LogCapture log;
    g.Trace({{2, 2}});
    g.Trace({{3, 2}});
    EXPECT_TRUE(Recognised(log).empty());
    g.Trace({{4, 2}, {3, 3}});
    EXPECT_EQ(Recognised(log), std::vector<std::string>{"figure 402 at (2, 2)"});
}

TEST(TracingScenario, FiveCellsInARowLeaveTheLastFourWithANoteEach) {
    BoardGame g;
    LogCapture log;
    g.Press(2, 3);
    for (int x = 3; x <= 6; ++x) g.SlideTo(x, 3);
    EXPECT_EQ(g.Markers(), (Cells{{6, 3}, {5, 3}, {4, 3}, {3, 3}}));
    EXPECT_EQ(g.Notes().size(), 5u);
    EXPECT_TRUE(Recognised(log).empty()) << "nothing happens before the finger is lifted";
    g.Release();
    EXPECT_EQ(Recognised(log), std::vector<std::string>{"figure 101 at (3, 3)"});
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
        if (p.clip.rfind("5/", 0) == 0) {
            EXPECT_EQ(p.group, "piano");
        }
    }
}

TEST(TracingScenario, NothingIsTracedWhileABoostIsArmed) {
    BoardGame g;
    g.board().boostNum.SetValue(1);
    g.Trace({{1, 1}, {2, 1}, {3, 1}});
    g.board().boostNum.SetValue(2);
    g.Trace({{1, 5}});
    EXPECT_TRUE(g.Markers().empty());
    EXPECT_TRUE(g.Notes().empty());
    g.board().boostNum.SetValue(0);
    g.Trace({{1, 1}, {2, 1}});
    EXPECT_EQ(g.Markers(), (Cells{{2, 1}, {1, 1}}));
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
    }
}

TEST(TracingScenario, LiftingTheFingerAnywhereEndsThePress) {
    BoardGame g;
    const Vector2 button = AddButton("share", {1, 1});
    LogCapture log;
    // Trace toward the top-right corner, slide off the board onto a button there and lift.
    g.Press(8, 7);
    g.SlideTo(8, 8);
    g.SlideTo(8, 9);
    g.SlideTo(9, 9);
    EXPECT_TRUE(g.board().isPress.Value());
    g.SlideToScreen(button, 10);
    g.Release();
    EXPECT_FALSE(g.board().isPress.Value());
    EXPECT_EQ(Recognised(log), std::vector<std::string>{"figure 200 at (8, 7)"});

    // A tap on the button is a press of its own: its release resolves again.
    g.input.PointerDown(button);
    g.input.PointerUp(button, 0, 1);
    g.Step(2);
    EXPECT_EQ(Recognised(log).size(), 2u);

    // Down and up within one frame, off the board: one release.
    const Vector2 corner{20, 20};
    g.input.PointerDown(corner);
    g.input.PointerUp(corner);
    g.Step();
    EXPECT_FALSE(g.board().isPress.Value());
    EXPECT_EQ(Recognised(log).size(), 3u);
    EXPECT_EQ(g.Markers().size(), 4u);
}
