// The two boosts through their buttons and presses on cells: arming and disarming, using
// them up, the button's look, scoring, sounds and vibrations, and undo around them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MovesGame.h"
#include "gameflow/Setting.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/recording/RecordingSink.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
using movestest::Cells;
using movestest::MovesGame;

// Puts blocks straight onto the board with no trace or boost press, so a test can set up a nearly
// full row and still start from score 0.
void Fill(MovesGame& g, const Cells& cells) {
    for (Vector2Int c : cells) g.board().SpawnBlock(&g.cell(c.x, c.y));
}

// Boosts are numbered from 1 here, as in boostNum, while the button list starts at 0. Pass 1 or 2
// only: 0 means that no boost is armed and has no entry in the list.
const BoostController::BoostBtnSet& Set(MovesGame& g, int num) {
    return g.boosts().boostBtnSetList[static_cast<std::size_t>(num - 1)];
}

// Sums the absolute differences of the four channels, so a total under 0.01 also holds each
// channel, alpha included, within 0.01 of its target.
float ColourDistance(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
}

// The events named "click" since the sink was set, as their single key.
std::vector<std::string> Clicks(RecordingSink& sink) {
    std::vector<std::string> out;
    for (const RecordedEvent& e : sink.TakeEvents()) {
        if (e.name != "click") continue;
        // A click carries exactly one parameter, whose value is true, so its key alone tells which
        // click it was.
        EXPECT_EQ(e.params.size(), 1u);
        EXPECT_EQ(e.params.front().value, AnalyticsValue(true));
        out.push_back(e.params.front().key);
    }
    return out;
}
}  // namespace

TEST(BoostScenario, TheFillBoostStaysArmedForThreeUsesThenItsButtonGreysOut) {
    MovesGame g;
    // The test keeps its own pointer to the sink, because it reads the recorded events back after
    // handing the sink to Analytics.
    auto sink = std::make_shared<RecordingSink>();
    Analytics::SetSink(sink);
    const SettingsBase& settings = *Setting::Inst()->settings;
    EXPECT_EQ(Set(g, 1).countText->text, "3");
    EXPECT_EQ(Set(g, 2).countText->text, "3");

    g.Tap("boost_1");
    EXPECT_EQ(g.board().boostNum.Value(), 1);
    // The icon colours are tweened, so they are compared only after enough frames for the tween to
    // end.
    g.Step(30);
    EXPECT_LT(ColourDistance(Set(g, 1).icon->color, settings.selectedColor), 0.01f);
    EXPECT_LT(ColourDistance(Set(g, 2).icon->color, settings.defaultColor), 0.01f);

    // One tap on the button covers all three presses: the boost stays armed while the count goes
    // from 3 to 0.
    for (Vector2Int c : Cells{{1, 1}, {8, 3}, {4, 9}}) g.PressCell(c.x, c.y);
    EXPECT_EQ(g.Blocks(), (Cells{{1, 1}, {8, 3}, {4, 9}}));
    EXPECT_EQ(g.ds().boost1, 0);
    EXPECT_EQ(g.ds().score, 0) << "a placed boost block scores nothing";
    EXPECT_EQ(g.CountClip("boost_add"), 3);
    // The list is compared whole, so it also shows that tapping the boost button sends no click
    // event of its own.
    EXPECT_EQ(Clicks(*sink), (std::vector<std::string>{"boostAdd", "boostAdd", "boostAdd"}));
    EXPECT_TRUE(g.Notes().empty());
    EXPECT_TRUE(g.device.vibrations.empty()) << "no line, no move vibration";
    ASSERT_TRUE(g.Stored());
    EXPECT_EQ(g.Stored()->boost1, 0);

    // At 0 the button greys out, stops taking taps, and the boost is disarmed.
    EXPECT_EQ(g.board().boostNum.Value(), 0);
    EXPECT_EQ(Set(g, 1).countText->text, "0");
    EXPECT_FALSE(Set(g, 1).btn->interactable);
    EXPECT_NEAR(Set(g, 1).icon->color.a, BoostController::kUsedUpAlpha, 1e-6);
    g.Tap("boost_1");
    EXPECT_EQ(g.board().boostNum.Value(), 0);

    // Tracing works again.
    g.board().SetFigure(0, 700);
    g.Trace({{5, 5}, {6, 5}, {5, 6}, {6, 6}});
    // The three boost blocks and the four of the traced square.
    EXPECT_EQ(g.Blocks().size(), 7u);
    // The sink is set globally, so it is taken out again to keep later tests from recording into
    // it.
    Analytics::SetSink(nullptr);
}

TEST(BoostScenario, TheRemoveBoostTakesOneBlockOffWithoutPointsAndMissesDoNothing) {
    MovesGame g;
    Cells row;
    // Nine of the row's ten cells, one short of a full line, so nothing clears by itself.
    for (int x = 0; x < 9; ++x) row.push_back({x, 0});
    Fill(g, row);
    g.Tap("boost_2");
    EXPECT_EQ(g.board().boostNum.Value(), 2);
    g.PressCell(8, 0);
    EXPECT_EQ(g.Blocks().size(), 8u);
    EXPECT_FALSE(g.cell(8, 0).isFilled);
    EXPECT_EQ(g.ds().score, 0);
    EXPECT_EQ(g.ds().boost2, 2);
    EXPECT_EQ(g.CountClip("blocks_delete"), 0);
    EXPECT_EQ(g.CountClip("boost_destroy"), 1);
    EXPECT_TRUE(g.device.vibrations.empty());
    // An empty cell with the remove boost armed: nothing.
    g.PressCell(8, 0);
    EXPECT_EQ(g.ds().boost2, 2);
    EXPECT_EQ(g.Blocks().size(), 8u);

    // Tapping the fill boost switches over; a filled cell is then no target.
    g.Tap("boost_1");
    EXPECT_EQ(g.board().boostNum.Value(), 1);
    // The miss must also leave the boost armed: the next tap on the same button disarms it,
    // whereas after a silent disarm that tap would arm it again.
    g.PressCell(0, 0);
    EXPECT_EQ(g.ds().boost1, 3);
    EXPECT_EQ(g.Blocks().size(), 8u);
    g.Tap("boost_1");
    EXPECT_EQ(g.board().boostNum.Value(), 0);
}

TEST(BoostScenario, AFillBlockThatCompletesARowClearsItLikeAMove) {
    MovesGame g;
    Cells row;
    for (int x = 0; x < 9; ++x) row.push_back({x, 5});
    Fill(g, row);
    Fill(g, {{3, 8}});
    g.Tap("boost_1");
    g.PressCell(9, 5);
    EXPECT_EQ(g.Blocks(), (Cells{{3, 7}})) << "the upper half closes down onto row 5";
    // The ten points are for the cleared row alone; the boost block that completed it adds none.
    EXPECT_EQ(g.ds().score, 10);
    EXPECT_EQ(g.CountClip("blocks_delete"), 1);
    // Only the line's vibration is heard. A traced move that clears a row gives 40 and then 25.
    EXPECT_EQ(g.device.vibrations, std::vector<int>{40});
    EXPECT_TRUE(g.Notes().empty());
}

TEST(BoostScenario, AnUndoTakesABoostBackButNotItsCount) {
    MovesGame g;
    g.board().SetFigure(0, 700);
    g.board().SetFigure(1, 100);
    g.Trace({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    // Read after the trace, this is the figure dealt in place of 700. It must still be on offer
    // after the undo, which takes back the boost and not the trace before it.
    const int dealt = g.Offered(0);
    g.Tap("boost_1");
    g.PressCell(5, 5);
    ASSERT_EQ(g.Blocks().size(), 5u);
    EXPECT_EQ(g.ds().score, 4);
    EXPECT_EQ(g.ds().boost1, 2);

    g.Undo();
    EXPECT_EQ(g.Blocks(), (Cells{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(g.ds().score, 4);
    EXPECT_EQ(g.ds().boost1, 2) << "the count is not given back";
    EXPECT_EQ(g.Offered(0), dealt);
    EXPECT_EQ(g.Offered(1), 100);
}

TEST(BoostScenario, ABoostRightAfterAnUndoDealsTheUndoneMovesFigureIntoSlotZero) {
    MovesGame g;
    g.board().SetFigure(0, 700);
    g.board().SetFigure(1, 100);
    g.Trace({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    // Must be read before the undo, which puts 700 back in slot 0 and moves the dealt figure to
    // idFigures[2].
    const int deal = g.Offered(0);
    g.Undo();
    ASSERT_EQ(g.Offered(0), 700);
    ASSERT_EQ(g.ds().idFigures[2], deal);
    g.Tap("boost_1");
    g.PressCell(7, 7);
    EXPECT_EQ(g.Offered(0), deal);
    EXPECT_EQ(g.Offered(1), 100);
    EXPECT_EQ(g.ds().idFigures[2], 700) << "the boost counts as a move from slot 0";
    EXPECT_EQ(g.ds().lastPastNumFigures, 0);
    // The undo left score 0 and lastScore 4; the boost then stores the score from before itself,
    // 0, as lastScore.
    EXPECT_EQ(g.ds().lastScore, 0);
    EXPECT_FALSE(g.ds().isBackMoveNow);
}

TEST(BoostScenario, TheIconColoursTweenOnUnscaledTime) {
    MovesGame g;
    const SettingsBase& settings = *Setting::Inst()->settings;
    // With the time scale at 0, a tween on scaled time would never leave its starting colour.
    g.engine.SetTimeScale(0);
    g.Tap("boost_2");
    g.Step(25);
    EXPECT_LT(ColourDistance(Set(g, 2).icon->color, settings.selectedColor), 0.01f);
    g.Tap("boost_2");
    g.Step(25);
    EXPECT_LT(ColourDistance(Set(g, 2).icon->color, settings.defaultColor), 0.01f);
    EXPECT_EQ(g.board().boostNum.Value(), 0);
}

TEST(BoostScenario, TwoPressesInOneFrameWithOneUseLeftUseItOnce) {
    struct Case {
        int boost;
        // The fill boost needs empty cells and the remove boost filled ones, so both presses hit
        // valid targets and only the count can stop the second.
        bool onFilledCells;
        const char* clip;
    };
    for (const Case& c : {Case{1, false, "boost_add"}, Case{2, true, "boost_destroy"}}) {
        MovesGame g;
        Fill(g, {{2, 2}, {6, 6}, {0, 9}});
        if (c.boost == 1)
            g.ds().boost1 = 1;
        else
            g.ds().boost2 = 1;
        g.Step();
        g.Tap(c.boost == 1 ? "boost_1" : "boost_2");
        ASSERT_EQ(g.board().boostNum.Value(), c.boost);
        const std::size_t before = g.Blocks().size();
        // Two presses and releases on two cells, all within one frame.
        const Cells targets = c.onFilledCells ? Cells{{2, 2}, {6, 6}} : Cells{{4, 4}, {8, 1}};
        for (Vector2Int t : targets) {
            g.input.PointerDown(MovesGame::Screen(t.x, t.y));
            g.input.PointerUp(MovesGame::Screen(t.x, t.y));
        }
        // Frames run only now, after both presses and releases have been sent.
        g.Step(2);
        const std::int32_t left = c.boost == 1 ? g.ds().boost1 : g.ds().boost2;
        EXPECT_EQ(left, 0) << "boost " << c.boost;
        // From three blocks, one use gives 4 for the fill boost or 2 for the remove boost; a
        // second use would give 5 or 1.
        EXPECT_EQ(g.Blocks().size(), c.boost == 1 ? before + 1 : before - 1) << "boost " << c.boost;
        EXPECT_EQ(g.CountClip(c.clip), 1) << "boost " << c.boost;
        EXPECT_EQ(g.board().boostNum.Value(), 0) << "used up: disarmed";
    }
}
