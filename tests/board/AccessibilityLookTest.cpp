// The accessibility options on the Game scene drawn offscreen: each one changes what is
// drawn the moment it is switched, the colour-blind patterns of two figure families placed
// through the pointer path differ in shape, a stored choice holds at the next start, and
// reduced motion stops the removal bursts, shortens the fade and makes the score jump.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/FigureField.h"
#include "board/ParticleBurst.h"
#include "platform/render/sdl/Png.h"
#include "platform/render/sdl/RendererFactory.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/BoardArea.h"
#include "screens/UI.h"
#include "services/Accessibility.h"
#include "support/BoardGame.h"
#include "uikit/KFadeScreen.h"
#include "uikit/KTextValue.h"

namespace {
using boardtest::BoardGame;

std::unique_ptr<RgbaImage> Render(BoardGame& g, const std::string& png = "") {
    g.Step();
    auto renderer = RendererFactory::CreateOffscreen({1080, 1920});
    EXPECT_TRUE(renderer);
    if (!renderer) return nullptr;
    renderer->Draw(BuildDrawList(g.engine));
    auto frame = renderer->Capture();
    EXPECT_TRUE(frame);
    if (!frame) return nullptr;
    if (!png.empty()) { EXPECT_TRUE(Png::Save(*frame, std::filesystem::path(MB_BINARY_DIR) / png)); }
    return std::make_unique<RgbaImage>(std::move(*frame));
}

Rgba8 At(const RgbaImage& f, Vector2 p) {
    return f.At(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}
int Light(Rgba8 c) { return (c.r * 2126 + c.g * 7152 + c.b * 722) / 10000; }

// The square of a cell, pixel by pixel.
std::vector<Rgba8> CellPixels(const RgbaImage& f, int x, int y) {
    const Vector2 c = BoardGame::Screen(x, y);
    const int h = static_cast<int>(scenes::BoardLayout::kCell / 2);
    std::vector<Rgba8> out;
    for (int dy = -h; dy < h; ++dy)
        for (int dx = -h; dx < h; ++dx) out.push_back(f.At(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy));
    return out;
}

// Pixels that differ clearly between two frames in a rectangle.
int Changed(const RgbaImage& a, const RgbaImage& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgba8 p = a.At(x, y), q = b.At(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
        }
    return n;
}

// Figure 200 at the left of row 0 and figure 402 at its right, traced as a player does.
void PlaceTwoFamilies(BoardGame& g) {
    g.board().SetFigure(0, 200);
    g.board().SetFigure(1, 402);
    g.Trace({{0, 0}, {0, 1}, {0, 2}, {1, 2}});
    g.Step(30);
    g.Trace({{5, 0}, {6, 0}, {7, 0}, {6, 1}});
    g.Step(30);
}

TEST(AccessibilityLook, EachOptionChangesTheDrawnSceneAtOnce) {
    struct Case {
        const char* name;
        rx::Property<bool>& (*option)();
        int x0, y0, x1, y1;  // where it must show: the board, or the score label
        int atLeast;
    };
    const Case cases[] = {
        {"colorBlind", &Accessibility::colorBlind, 100, 500, 980, 1400, 5000},
        {"highContrast", &Accessibility::highContrast, 0, 0, 1080, 1920, 200000},
        {"largerText", &Accessibility::largerText, 300, 60, 780, 300, 500},
    };
    for (const Case& c : cases) {
        MemoryStore store;
        BoardGame g(7, &store);
        PlaceTwoFamilies(g);
        auto off = Render(g);
        c.option().SetValue(true);  // no rebuild: the scene follows the switch
        auto on = Render(g, std::string("access-") + c.name + ".png");
        ASSERT_TRUE(off && on);
        EXPECT_GT(Changed(*off, *on, c.x0, c.y0, c.x1, c.y1), c.atLeast) << c.name;
        c.option().SetValue(false);
        auto back = Render(g);
        EXPECT_LT(Changed(*off, *back, 0, 0, 1080, 1920), 50) << c.name << " switched off again looks as before";
    }
}

TEST(AccessibilityLook, TwoFamiliesCarryPatternsOfDifferentShape) {
    MemoryStore store;
    BoardGame g(7, &store);
    PlaceTwoFamilies(g);
    ASSERT_TRUE(g.cell(0, 0).isFilled && g.cell(5, 0).isFilled);
    Accessibility::colorBlind().SetValue(true);
    auto frame = Render(g);
    ASSERT_TRUE(frame);
    // The ink of a block: pixels much darker than its orange face.
    auto ink = [](const std::vector<Rgba8>& px) {
        std::vector<bool> m;
        for (Rgba8 p : px) m.push_back(Light(p) < 90);
        return m;
    };
    const auto a = ink(CellPixels(*frame, 0, 0)), b = ink(CellPixels(*frame, 5, 0));
    int both = 0, either = 0, inkA = 0, inkB = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
        inkA += a[i];
        inkB += b[i];
    }
    EXPECT_GT(inkA, 300) << "family 2 has a pattern";
    EXPECT_GT(inkB, 300) << "family 4 has a pattern";
    EXPECT_LT(static_cast<float>(both) / static_cast<float>(either), 0.5f) << "and they differ in shape";
    // The block face is orange (warm), the pattern's colour is the same for both.
    const Rgba8 face = At(*frame, BoardGame::Screen(0, 0) + Vector2{0, -28});
    EXPECT_GT(face.r - face.b, 120);
    // The previews carry their figure's pattern too: the two slots' blocks differ.
    g.board().SetFigure(0, 100);
    g.board().SetFigure(1, 700);
    g.Step(30);  // the previews' blocks have slid into place
    frame = Render(g);
    const auto& p0 = *g.board().figureFields[0];
    const auto& p1 = *g.board().figureFields[1];
    EXPECT_NE(At(*frame, RectTransform::ScreenCenter(*p0.figureBlocks[0])),
              At(*frame, RectTransform::ScreenCenter(*p1.figureBlocks[0])));
}

TEST(AccessibilityLook, HighContrastIsNearBlackWithOutlinedCells) {
    MemoryStore store;
    BoardGame g(7, &store);
    auto off = Render(g);
    Accessibility::highContrast().SetValue(true);
    auto on = Render(g);
    ASSERT_TRUE(off && on);
    const Vector2 backdrop{50, 600};
    EXPECT_LT(Light(At(*on, backdrop)), 12);
    EXPECT_GT(Light(At(*off, backdrop)), 30);
    auto whiteInCell = [](const std::vector<Rgba8>& px) {
        int n = 0;
        for (Rgba8 p : px) n += Light(p) > 200;
        return n;
    };
    EXPECT_EQ(whiteInCell(CellPixels(*off, 6, 6)), 0);
    EXPECT_GT(whiteInCell(CellPixels(*on, 6, 6)), 150) << "an empty cell has a white outline";
}

// The score label's ink: the height of its light pixels.
int InkHeight(const RgbaImage& f, const ScreenRect& r) {
    int top = -1, bottom = -1;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (Light(f.At(x, y)) > 150) {
                if (top < 0) top = y;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST(AccessibilityLook, LargerTextDrawsTheScoreAQuarterTaller) {
    MemoryStore store;
    BoardGame g(7, &store);
    auto off = Render(g);
    Accessibility::largerText().SetValue(true);
    auto on = Render(g);
    ASSERT_TRUE(off && on);
    GameObject* label = KTextValue::FindText(UI::kScoreLabel)->gameObject();
    // The middle of the label's box, where its one digit stands (the buttons beside it and
    // the caption and best score above and below stay out; the canvas is drawn at scale 1).
    const Vector2 centre = RectTransform::ScreenCenter(*label), size = RectTransform::Size(*label);
    const ScreenRect box{centre.x - 150, centre.y - size.y / 2, 300, size.y};
    ASSERT_GT(InkHeight(*off, box), 60) << box.x << " " << box.y << " " << box.width << " " << box.height << " on "
                                        << InkHeight(*on, box);
    const float grown = static_cast<float>(InkHeight(*on, box)) / static_cast<float>(InkHeight(*off, box));
    EXPECT_NEAR(grown, 1.25f, 0.08f) << box.x << " " << box.y << " " << box.width << " " << box.height << " off "
                                     << InkHeight(*off, box) << " on " << InkHeight(*on, box);
}

TEST(AccessibilityLook, AStoredChoiceHoldsAtTheNextStart) {
    MemoryStore store;
    {
        BoardGame g(7, &store);
        Accessibility::colorBlind().SetValue(true);
        Accessibility::highContrast().SetValue(true);
    }
    BoardGame g(7, &store);
    EXPECT_TRUE(Accessibility::colorBlind().Value());
    g.board().SpawnBlock(&g.cell(3, 3));
    auto frame = Render(g);
    ASSERT_TRUE(frame);
    EXPECT_LT(Light(At(*frame, {50, 600})), 12) << "high contrast from the first frame";
    const Rgba8 face = At(*frame, BoardGame::Screen(3, 3) + Vector2{0, -28});
    EXPECT_GT(face.r - face.b, 120) << "the colour-blind block colour from the first frame";
}

// Row 0 full but for its first four cells, the bar on offer: tracing it clears the row.
void ClearARow(BoardGame& g) {
    for (int x = 4; x < 10; ++x) g.board().SpawnBlock(&g.cell(x, 0));
    g.board().SetFigure(0, 101);
    g.Trace({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
}

int PlayingBursts(BoardGame& g) {
    int n = 0;
    for (ParticleBurst* b : g.engine.FindAll<ParticleBurst>()) n += b->IsPlaying();
    return n;
}

TEST(AccessibilityMotion, ReducedMotionStopsTheRemovalBursts) {
    for (bool reduced : {false, true}) {
        MemoryStore store;
        BoardGame g(7, &store);
        Accessibility::reducedMotion().SetValue(reduced);
        ClearARow(g);
        ASSERT_FALSE(g.cell(9, 0).isFilled) << "the row was cleared";
        EXPECT_EQ(PlayingBursts(g), reduced ? 0 : 10) << "reduced " << reduced;
    }
}

TEST(AccessibilityMotion, ReducedMotionCoversTheFadeInAQuarterOfTheTime) {
    int frames[2] = {};
    for (bool reduced : {false, true}) {
        MemoryStore store;
        BoardGame g(7, &store);
        Accessibility::reducedMotion().SetValue(reduced);
        KFadeScreen::Show("", false);
        int n = 0;
        while (!KFadeScreen::isShow().Value() && n < 200) {
            g.Step();
            ++n;
        }
        frames[reduced] = n;
    }
    EXPECT_NEAR(frames[0], 45, 2) << "0.75 s at 60 frames a second";
    EXPECT_NEAR(frames[1], 12, 2) << "a quarter of it";
}

TEST(AccessibilityMotion, ReducedMotionMakesTheScoreJump) {
    MemoryStore store;
    BoardGame g(7, &store);
    Accessibility::reducedMotion().SetValue(true);
    g.ds().score = 100;
    g.Step();
    EXPECT_EQ(KTextValue::FindText(UI::kScoreLabel)->GetComponent<Text>()->text, "100");
}
}  // namespace
