// The combo label: invisible in play, and Show's pop-in, hold and fade-out.
#include <gtest/gtest.h>

#include "support/BoardGame.h"
#include "board/ComboViewer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace {
using boardtest::BoardGame;
}  // namespace

TEST(ComboViewer, StaysInvisibleInPlayAndPopsInHoldsAndFadesOnShow) {
    BoardGame g;
    ComboViewer* combo = ComboViewer::Inst();
    ASSERT_NE(combo, nullptr);
    // It sits on a canvas drawn over the board's.
    Canvas* canvas = combo->gameObject()->Parent()->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sortingOrder, 0);
    EXPECT_EQ(combo->Alpha(), 0);

    // A cleared line does not show it.
    for (int x = 0; x < 10; ++x) g.board().SpawnBlock(&g.cell(x, 3));
    g.board().FindLineBlockRemove();
    g.board().RemoveModBlocks();
    g.Step(10);
    EXPECT_EQ(combo->Alpha(), 0);
    EXPECT_EQ(g.CountClip("combo"), 0);

    combo->Show(3);
    EXPECT_EQ(combo->text->text, "COMBO X 3");
    EXPECT_EQ(g.CountClip("combo"), 1);
    EXPECT_FLOAT_EQ(combo->gameObject()->transform.localScale.x, 0.7f);
    g.Step(9);  // 0.15 s: on its way in, the scale past its start
    EXPECT_GT(combo->Alpha(), 0.3f);
    EXPECT_GT(combo->gameObject()->transform.localScale.x, 0.9f);
    g.Step(12);  // 0.35 s: in, and holding
    EXPECT_FLOAT_EQ(combo->Alpha(), 1);
    EXPECT_FLOAT_EQ(combo->gameObject()->transform.localScale.x, 1);
    g.Step(24);  // 0.75 s: still holding (the pause is 0.5 s after the pop-in)
    EXPECT_FLOAT_EQ(combo->Alpha(), 1);
    g.Step(30);  // 1.25 s: faded out
    EXPECT_FLOAT_EQ(combo->Alpha(), 0);

    // A new Show in the middle of a fade starts over from nothing.
    combo->Show(4);
    g.Step(40);
    combo->Show(5);
    EXPECT_EQ(combo->Alpha(), 0);
    EXPECT_EQ(combo->text->text, "COMBO X 5");
    g.Step(25);
    EXPECT_FLOAT_EQ(combo->Alpha(), 1);
}
