// A small UI tree, laid out by the UI layer and painted offscreen: what the game's
// screens are made of comes out where and how it should.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/render/sdl/RendererFactory.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"

namespace {
using namespace rendertest;

// Builds small UI trees under a Canvas, steps a real engine, paints the draw list offscreen and
// checks the captured pixels or the renderer's counters. The tests place objects with Box and
// ImageBox, then call Paint, which takes the tree through the engine, BuildDrawList and the
// renderer. Trees are laid out with y up while pixels are read with y down, so a box at canvas y
// with height h covers screen rows kH - y - h up to kH - y. Checks on glyphs are skipped where the
// font is missing.
constexpr int kW = 1080, kH = 1920;  // the reference canvas: a unit is a pixel

// gtest makes a new fixture object for each test, so a test starts with its own engine and
// renderer, and the engine exists before the test body creates its first object.
class UiTreeRenderTest : public ::testing::Test {
protected:
    // `at` is the lower-left corner in canvas units (y up); screen y = kH - canvas y.
    static GameObject* Box(GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
        GameObject* o = RectTransform::Create(name, parent);
        // Positions count from the parent's lower-left corner, so a child of a full-canvas parent
        // placed at {0, 0} still has canvas coordinates.
        RectTransform::Place(*o, {0, 0}, {0, 0}, at, size);
        return o;
    }
    static Image* ImageBox(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, Color color) {
        auto* image = Box(parent, name, at, size)->AddComponent<Image>();
        image->color = color;
        return image;
    }
    RgbaImage Paint() {
        // The list is built after the step, so it holds the tree as that frame left it.
        engine.Step(1.0 / 60);
        renderer->Draw(BuildDrawList(engine));
        auto frame = renderer->Capture();
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed capture is
        // recorded here and an empty image is returned.
        EXPECT_TRUE(frame);
        return frame ? *frame : RgbaImage{};
    }

    Engine engine{EngineOptions{7}};
    std::unique_ptr<Renderer> renderer = RendererFactory::CreateOffscreen({kW, kH});
};

TEST_F(UiTreeRenderTest, ImagesGroupsFillsAndTextsComeOutWhereTheTreeSays) {
    ASSERT_TRUE(renderer);
    GameObject* canvas = RectTransform::Create("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    ImageBox(canvas, "red", {100, 1500}, {200, 200}, Color(1, 0, 0));
    GameObject* faded = Box(canvas, "faded", {0, 0}, {kW, kH});
    // The group's alpha reaches its children: white at 0.5 over black comes out near 128 in each
    // channel.
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    ImageBox(faded, "white", {400, 1500}, {200, 200}, Color(1, 1, 1));
    GameObject* hidden = Box(canvas, "hidden", {0, 0}, {kW, kH});
    hidden->AddComponent<CanvasGroup>()->alpha = 0;
    ImageBox(hidden, "under a hidden group", {700, 1500}, {200, 200}, Color(1, 1, 1));
    GameObject* off = Box(canvas, "off", {0, 0}, {kW, kH});
    ImageBox(off, "under an inactive object", {700, 1200}, {200, 200}, Color(1, 1, 1));
    off->SetActive(false);

    Image* panel = ImageBox(canvas, "panel", {100, 1000}, {400, 200}, Color(0, 1, 0));
    panel->sprite = Sprites::RoundedRect(40);
    // Slicing stretches the middle and keeps the corners. The panel covers screen x 100..500, y
    // 720..920, so (101, 721) lies within its rectangle but outside the rounded corner, while
    // (300, 722) is on the full edge.
    panel->type = ImageType::Sliced;
    Image* bar = ImageBox(canvas, "bar", {100, 700}, {400, 100}, Color(0, 0, 1));
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    // Half of the 400 wide bar is filled from the left: x 100..300 is blue and x 300..500 stays
    // black.
    bar->fillAmount = 0.5f;

    auto* label = Box(canvas, "label", {100, 300}, {600, 150})->AddComponent<Text>();
    label->text = "Счёт: <b>1200</b>";
    label->fontSize = 60;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color(1, 1, 1);

    const auto f = Paint();
    struct Probe {
        int x, y;  // screen pixels
        Rgba8 want;
        const char* what;
    };
    // The points come from flipping y. The red box spans canvas y 1500..1700, which is screen y
    // 220..420, so its centre is (200, 320).
    const Probe probes[] = {
        {200, 320, kRed, "red image"},
        {500, 320, {128, 128, 128, 255}, "white at half alpha"},
        {800, 320, kBlack, "hidden group"},
        {800, 620, kBlack, "inactive object"},
        {300, 820, kGreen, "panel middle"},
        {101, 721, kBlack, "panel's rounded corner"},
        {498, 918, kBlack, "panel's other rounded corner"},
        {300, 722, kGreen, "panel's straight edge"},
        {200, 1170, kBlue, "left half of the bar"},
        {400, 1170, kBlack, "right half of the bar"},
    };
    for (const auto& p : probes) EXPECT_TRUE(Near(f.At(p.x, p.y), p.want)) << p.what;

    // The image probes need no font and have already run, so only the label check is lost by
    // skipping here.
    if (!renderer->Fonts().Available()) GTEST_SKIP() << "DejaVu Sans is not installed";
    // The label spans screen x 100..700, y 1470..1620; look a good way around it too.
    int inside = 0, around = 0;
    for (int y = 1400; y < 1700; ++y)
        for (int x = 50; x < 800; ++x) {
            // The label is white and the bar ends at screen y 1220, so one channel is enough to
            // find label pixels. The bool adds 0 or 1 to whichever counter the condition picks.
            const bool bright = f.At(x, y).r > 128;
            (x >= 100 && x < 700 && y >= 1470 && y < 1620 ? inside : around) += bright;
        }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(around, 0);
}

TEST_F(UiTreeRenderTest, AnIdleTreeDrawsNothingNew) {
    ASSERT_TRUE(renderer);
    GameObject* canvas = RectTransform::Create("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    ImageBox(canvas, "a", {0, 0}, {100, 100}, Color(1, 0, 0))->sprite = Sprites::Circle(64);
    Box(canvas, "t", {0, 200}, {400, 100})->AddComponent<Text>()->text = "Mirabloc";
    Paint();
    // Counters are compared with their values after the first paint, so that frame's own drawing
    // and uploads do not count.
    const RenderStats before = renderer->Stats();
    // Each round steps the engine and builds a new list with the same content; the renderer has to
    // see that it is equal and skip it.
    for (int i = 0; i < 5; ++i) Paint();
    EXPECT_EQ(renderer->Stats().framesDrawn, before.framesDrawn);
    EXPECT_EQ(renderer->Stats().framesSkipped, before.framesSkipped + 5);
    EXPECT_EQ(renderer->Stats().spriteUploads, before.spriteUploads);
}

}  // namespace

// The text scale of the run (the larger-text option): a label of a set size draws larger,
// a best-fit label that already fills its box stays inside it; strong colours draw a light
// text white.
TEST_F(UiTreeRenderTest, TheTextScaleGrowsTextsAndBestFitLabelsStayInTheirBoxes) {
    ASSERT_TRUE(renderer);
    if (!renderer->Fonts().Available()) GTEST_SKIP() << "DejaVu Sans is not installed";
    GameObject* canvas = RectTransform::Create("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    auto* plain = Box(canvas, "plain", {100, 1300}, {880, 300})->AddComponent<Text>();
    plain->text = "0";
    plain->fontSize = 100;
    plain->alignment = TextAnchor::MiddleCenter;
    plain->color = Color(1, 1, 1);
    // Screen x 240..840, y 1470..1570: the box the long words must fit.
    auto* fitted = Box(canvas, "fitted", {240, 350}, {600, 100})->AddComponent<Text>();
    fitted->text = "Палитра для дальтоников";
    fitted->bestFit = true;
    fitted->wrap = false;
    fitted->minSize = 20;
    fitted->maxSize = 90;
    fitted->alignment = TextAnchor::MiddleCenter;
    // The red channel is 0xC9 = 201, so this text counts as bright below without being white.
    fitted->color = Color::Rgb(0xC9D3E0);

    // The height of the bright pixels between screen rows y0 and y1, and the pixels outside
    // the fitted box's columns.
    auto inkHeight = [](const RgbaImage& f, int y0, int y1) {
        // -1 means no bright row yet. Rows are visited downwards, so the first hit fixes top and
        // the last one leaves bottom; both are inclusive, hence the + 1.
        int top = -1, bottom = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kW; ++x)
                if (f.At(x, y).r > 128) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        return top < 0 ? 0 : bottom - top + 1;
    };
    auto outsideFitted = [](const RgbaImage& f) {
        int n = 0;
        // The plain label covers rows 320..620, so it never enters this count.
        for (int y = 1400; y < 1640; ++y)
            for (int x = 0; x < kW; ++x)
                if ((x < 240 || x >= 840 || y < 1470 || y >= 1570) && f.At(x, y).r > 128) ++n;
        return n;
    };

    const RgbaImage before = Paint();
    // Stops the test before a zero height could become the divisor of the growth ratio.
    ASSERT_GT(inkHeight(before, 300, 640), 50);
    EXPECT_EQ(outsideFitted(before), 0);
    EXPECT_NE(before.At(540, 1520), kWhite);

    // Both settings are static, not per label, so the same tree is painted again with nothing else
    // changed.
    Text::SetScale(1.25f);
    Text::SetStrongColours(true);
    const RgbaImage after = Paint();
    const float grown =
        static_cast<float>(inkHeight(after, 300, 640)) / static_cast<float>(inkHeight(before, 300, 640));
    // Heights are whole pixel rows, so the ratio is only close: 72 rows growing to 91 would give
    // 1.264.
    EXPECT_NEAR(grown, 1.25f, 0.06f);
    EXPECT_EQ(outsideFitted(after), 0) << "the best-fit label keeps inside its box";
    int white = 0;
    // Row 1520 is the middle of the fitted box, where the line of text crosses it.
    for (int x = 240; x < 840; ++x) white += after.At(x, 1520) == kWhite;
    EXPECT_GT(white, 5) << "a light text is drawn white";
}
