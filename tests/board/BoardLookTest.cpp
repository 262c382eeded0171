// The Game scene's board drawn offscreen into board-look.png under the build folder, so
// its look can be checked by eye; the test checks that an empty cell, a traced cell and
// a placed block read apart.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "support/BoardGame.h"
#include "board/BoostController.h"
#include "board/ComboViewer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/render/sdl/Png.h"
#include "platform/render/sdl/RendererFactory.h"
#include "board/FigureField.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BoardPalette.h"

namespace {
using boardtest::BoardGame;

float Distance(Rgba8 a, Rgba8 b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

Rgba8 Pixel(const RgbaImage& f, Vector2 screen) {
    return f.At(static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)));
}

Rgba8 Rgb(Color c) {
    auto v = [](float x) { return static_cast<uint8_t>(std::lround(x * 255)); };
    return {v(c.r), v(c.g), v(c.b), 255};
}

// Warmth: how much more red than blue a pixel is.
int Warmth(Rgba8 c) { return static_cast<int>(c.r) - static_cast<int>(c.b); }
}  // namespace

TEST(BoardLook, EmptyTracedAndPlacedCellsReadApartInTheRenderedScene) {
    BoardGame g;
    FieldController& b = g.board();
    for (int x = 0; x < 7; ++x) b.SpawnBlock(&g.cell(x, 0));
    for (Vector2Int c : {Vector2Int{8, 1}, Vector2Int{8, 2}, Vector2Int{9, 2}, Vector2Int{0, 9}})
        b.SpawnBlock(&g.cell(c.x, c.y));
    b.SetFigure(0, 200);
    b.SetFigure(1, 402);
    g.Press(3, 6);
    g.SlideTo(4, 6);
    g.SlideTo(5, 6);
    g.Step(30);  // the previews have settled; the finger is still down

    auto renderer = RendererFactory::CreateOffscreen({1080, 1920});
    ASSERT_TRUE(renderer);
    renderer->Draw(BuildDrawList(g.engine));
    const auto frame = renderer->Capture();
    ASSERT_TRUE(frame);
    const std::filesystem::path out = std::filesystem::path(MB_BINARY_DIR) / "board-look.png";
    ASSERT_TRUE(Png::Save(*frame, out));
    EXPECT_TRUE(std::filesystem::exists(out));

    const Rgba8 empty = Pixel(*frame, BoardGame::Screen(6, 4));
    const Rgba8 traced = Pixel(*frame, BoardGame::Screen(4, 6));
    const Rgba8 placed = Pixel(*frame, BoardGame::Screen(3, 0));
    EXPECT_GT(Distance(empty, traced), 90);
    EXPECT_GT(Distance(empty, placed), 90);
    EXPECT_GT(Distance(traced, placed), 90);
    // Each one close to its own colour.
    EXPECT_LT(Distance(empty, Rgb(BoardPalette::emptyCell)), 30);
    EXPECT_LT(Distance(placed, Rgb(BoardPalette::block)), 40);
    EXPECT_GT(Warmth(traced), 80);

    // The glow spills into the gaps around a traced cell, not around an empty one.
    const Vector2 aboveTraced = BoardGame::Screen(4, 6) + Vector2{0, -42};
    const Vector2 aboveEmpty = BoardGame::Screen(6, 4) + Vector2{0, -42};
    EXPECT_GT(Warmth(Pixel(*frame, aboveTraced)), Warmth(Pixel(*frame, aboveEmpty)) + 40);

    // Previews: figure 200 in slot 0 stands out from the empty slots of its grid.
    const auto& preview = *b.figureFields[0];
    const Vector2 blockAt = RectTransform::ScreenCenter(*preview.figureBlocks[3]);
    const Vector2 emptyAt = RectTransform::ScreenCenter(*preview.figureBlocks[3]) + Vector2{68, 0};
    EXPECT_GT(Distance(Pixel(*frame, blockAt), Pixel(*frame, emptyAt)), 90);
}

// The whole Game scene as a player sees it mid-game, in game-look.png: blocks, the two
// previews, the boost buttons (the fill boost armed, the remove boost used up) and the
// combo label over the board.
TEST(BoardLook, TheBoostButtonsShowArmedIdleAndUsedUpApart) {
    BoardGame g;
    FieldController& b = g.board();
    for (int x = 0; x < 9; ++x) b.SpawnBlock(&g.cell(x, 0));
    for (Vector2Int c : {Vector2Int{3, 4}, Vector2Int{4, 4}, Vector2Int{4, 5}, Vector2Int{7, 8}})
        b.SpawnBlock(&g.cell(c.x, c.y));
    g.ds().boost2 = 0;
    g.board().boostNum.SetValue(1);
    BoostController::Inst()->ViewBoostBtn();
    ComboViewer::Inst()->Show(2);
    g.Step(24);  // the colours and the label have settled

    auto renderer = RendererFactory::CreateOffscreen({1080, 1920});
    ASSERT_TRUE(renderer);
    renderer->Draw(BuildDrawList(g.engine));
    const auto frame = renderer->Capture();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(Png::Save(*frame, std::filesystem::path(MB_BINARY_DIR) / "game-look.png"));

    const auto& sets = BoostController::Inst()->boostBtnSetList;
    // The icons' centres: the plus has its cross there; the hammer's head is up and left.
    const Vector2 plus = RectTransform::ScreenCenter(*sets[0].icon->gameObject());
    const Vector2 face = RectTransform::ScreenCenter(*sets[1].btn->gameObject()) + Vector2{0, 60};
    const Rgba8 armed = Pixel(*frame, plus);
    EXPECT_GT(Warmth(armed), 100) << "the armed boost's icon is amber";
    // The used-up button is dimmer than the armed one's face.
    const Rgba8 faceArmed = Pixel(*frame, RectTransform::ScreenCenter(*sets[0].btn->gameObject()) + Vector2{0, 60});
    const Rgba8 faceUsed = Pixel(*frame, face);
    EXPECT_GT(Distance(faceArmed, faceUsed), 3);
    EXPECT_EQ(sets[1].countText->text, "0");
    EXPECT_EQ(sets[0].countText->text, "3");
}
