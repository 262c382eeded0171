// What the offscreen renderer paints, checked at a few pixels.
#include <gtest/gtest.h>

#include <memory>

#include "RenderTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/render/sdl/RendererFactory.h"

namespace {
using namespace rendertest;

// GoogleTest builds a new fixture object for each test, so every test that uses it gets its own
// 200 x 200 renderer, with caches, counters and last frame untouched by the tests before it.
class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer_ = RendererFactory::CreateOffscreen({200, 200});
        // A fatal failure in SetUp keeps the test body from running, so the tests use renderer_
        // without checking it for null.
        ASSERT_TRUE(renderer_);
    }
    // Paints the list and returns the frame.
    RgbaImage Paint(const DrawList& list) {
        renderer_->Draw(list);
        auto frame = renderer_->Capture();
        // ASSERT_TRUE can't be used here, because it returns without a value and this method
        // returns an image. A failed capture is recorded as a failure and an empty image goes back
        // to the caller.
        EXPECT_TRUE(frame);
        return frame ? *frame : RgbaImage{};
    }
    std::unique_ptr<Renderer> renderer_;
};

// Expected values come from ordinary alpha blending over the black clear colour. Half white gives
// 0.5 * 255 = 127.5, compared with 128, and the frame's own alpha is expected to stay 255 even
// where something translucent was drawn.
TEST_F(OffscreenTest, SolidAndSpriteImagesTakeTheirColourAndBlend) {
    auto list = Frame(200, 200);
    list.items.push_back(Solid({10, 10, 40, 40}, Color(1, 0, 0)));                          // red
    list.items.push_back(Solid({60, 10, 40, 40}, Color(1, 1, 1, 0.5f)));                    // half white
    list.items.push_back(Picture({110, 10, 40, 40}, Plain(4, 4, kWhite), Color(0, 0, 1)));  // tinted
    list.items.push_back(Picture({10, 60, 40, 40}, Plain(4, 4, {0, 255, 0, 128})));         // sprite alpha
    list.items.push_back(Solid({110, 60, 40, 40}, Color(0, 1, 0)));
    // Green covers x from 110 up to 150 and this square from 130 up to 170. The probes at y 80
    // therefore read green alone at 120, an even mix at 140 and half red over black at 160.
    list.items.push_back(Solid({130, 60, 40, 40}, Color(1, 0, 0, 0.5f)));  // over green: later on top
    const auto f = Paint(list);
    EXPECT_TRUE(Near(f.At(30, 30), kRed));
    // The square starts at x 10, so this pixel lies just outside its left edge and catches an
    // image drawn one pixel too wide or shifted.
    EXPECT_TRUE(Near(f.At(9, 30), kBlack));
    EXPECT_TRUE(Near(f.At(80, 30), {128, 128, 128, 255}));
    EXPECT_TRUE(Near(f.At(130, 30), kBlue));
    // The translucency comes from the sprite's own alpha of 128 while the tint is opaque white, so
    // green arrives as 255 * 128 / 255 = 128 over black.
    EXPECT_TRUE(Near(f.At(30, 80), {0, 128, 0, 255}));
    EXPECT_TRUE(Near(f.At(140, 80), {128, 128, 0, 255}));
    EXPECT_TRUE(Near(f.At(120, 80), kGreen));
    EXPECT_TRUE(Near(f.At(160, 80), {128, 0, 0, 255}));
}

TEST_F(OffscreenTest, EveryFrameStartsFromTheClearColourUnlessABackgroundCoversItAll) {
    auto list = Frame(200, 200, Color(0, 0, 1));
    list.items.push_back(Solid({0, 0, 200, 200}, Color(1, 0, 0)));
    EXPECT_TRUE(Near(Paint(list).At(100, 199), kRed));
    // One row short of the whole frame: what the last frame left there must not show.
    std::get<ImageDraw>(list.items[0]).rect.height = 199;
    const auto f = Paint(list);
    // A height of 199 covers rows 0 to 198, so row 199 is the only one showing the clear colour.
    // Red there would be left over from the frame painted before.
    EXPECT_TRUE(Near(f.At(100, 199), kBlue));
    EXPECT_TRUE(Near(f.At(100, 198), kRed));
    list.items.clear();
    // An empty list still has to clear the frame, otherwise the red rectangle would remain.
    EXPECT_TRUE(Near(Paint(list).At(100, 100), kBlue));
}

TEST_F(OffscreenTest, SlicedImageKeepsItsCornersAndStretchesTheMiddle) {
    // 12 x 12: 4 px red corners, green edges, blue middle.
    auto sprite = std::make_shared<Sprite>("frame", 12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // The sprite's columns and rows 0 to 3 and 8 to 11 are its borders. A pixel in both a
            // border column and a border row is a corner, in just one of them an edge, and in
            // neither the middle.
            const bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
            sprite->SetPixel(x, y, edgeX && edgeY ? kRed : (edgeX || edgeY) ? kGreen : kBlue);
        }
    sprite->border = {4, 4, 4, 4};
    auto image = Picture({20, 20, 160, 100}, sprite);
    image.type = ImageType::Sliced;
    // The sprite's border says where to cut its pixels, and this one how large the cut pieces
    // become on screen, so a 4 px corner is drawn 8 px wide and high.
    image.sliceBorder = {8, 8, 8, 8};  // a canvas scale of 2
    auto list = Frame(200, 200);
    list.items.push_back(image);
    const auto f = Paint(list);
    struct Probe {
        int x, y;
        Rgba8 want;
    };
    // The image covers x 20 to 179 and y 20 to 119, so its corners take x 20 to 27 and 172 to 179,
    // y 20 to 27 and 112 to 119. The probe at (26, 26) would miss the red if corners kept their 4
    // px, and (30, 30) would hit it if they were stretched with the whole image.
    const Probe probes[] = {
        {22, 22, kRed},    {177, 22, kRed},    {22, 117, kRed},  {177, 117, kRed},  // corners, 8 px each
        {26, 26, kRed},    {173, 113, kRed},                                        // still inside them
        {100, 23, kGreen}, {100, 116, kGreen}, {23, 70, kGreen}, {176, 70, kGreen},
        {100, 70, kBlue},  {30, 30, kBlue},    {19, 19, kBlack}, {181, 121, kBlack},
    };
    for (const auto& p : probes) EXPECT_TRUE(Near(f.At(p.x, p.y), p.want)) << p.x << "," << p.y;
}

TEST_F(OffscreenTest, LinearFillsCoverTheirShareFromTheirOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        // two probes inside the 100 x 100 image at (50, 50): filled, then not
        int inX, inY, outX, outY;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 60, 100, 140, 100},  // from the left: the left half
        {FillMethod::Horizontal, 1, 140, 100, 60, 100},
        {FillMethod::Vertical, 0, 100, 140, 100, 60},  // from the bottom: the lower half
        {FillMethod::Vertical, 1, 100, 60, 100, 140},
    };
    for (const auto& c : cases) {
        // Both kinds of image run through the same cases, since a fill has to cut a plain colour
        // and a textured picture at the same place.
        for (const bool withSprite : {false, true}) {
            auto image = withSprite ? Picture({50, 50, 100, 100}, Plain(8, 8, kWhite), Color(1, 0, 0))
                                    : Solid({50, 50, 100, 100}, Color(1, 0, 0));
            image.type = ImageType::Filled;
            image.fillMethod = c.method;
            image.fillOrigin = c.origin;
            // Half of a 100 px side starting at 50 puts the edge at 100 on the fill's axis,
            // whichever end the fill starts from.
            image.fillAmount = 0.5f;
            auto list = Frame(200, 200);
            list.items.push_back(image);
            const auto f = Paint(list);
            const char* what = withSprite ? "sprite" : "solid";
            EXPECT_TRUE(Near(f.At(c.inX, c.inY), kRed)) << what << " origin " << c.origin;
            EXPECT_TRUE(Near(f.At(c.outX, c.outY), kBlack)) << what << " origin " << c.origin;
            // the edge sits at the half: 98 inside, 102 outside, either axis
            const bool horizontal = c.method == FillMethod::Horizontal;
            // The two probes share the coordinate across the fill, so comparing sums compares only
            // the coordinate along it. Horizontal from origin 0 gives 160 against 240, so the
            // filled side is the lower one and 98 is inside; vertical from origin 0 gives 240
            // against 160, so 102 is.
            const int edgeIn = c.inX + c.inY > c.outX + c.outY ? 102 : 98;
            const int edgeOut = edgeIn == 102 ? 98 : 102;
            EXPECT_TRUE(Near(horizontal ? f.At(edgeIn, 100) : f.At(100, edgeIn), kRed)) << what;
            EXPECT_TRUE(Near(horizontal ? f.At(edgeOut, 100) : f.At(100, edgeOut), kBlack)) << what;
        }
    }
}

TEST_F(OffscreenTest, RadialFillOfAQuarterCoversOneQuadrant) {
    // Quadrant probes around the centre (100, 100) of a 100 x 100 image.
    const int tl[2] = {75, 75}, tr[2] = {125, 75}, br[2] = {125, 125}, bl[2] = {75, 125};
    struct Case {
        int origin;
        bool clockwise;
        // Points at one of the four arrays above and is compared by address below, so a case must
        // name the array itself and not a copy with equal numbers.
        const int* filled;
    };
    // The origins are 0 for the bottom, 1 for the right, 2 for the top and 3 for the left. From
    // the right, clockwise on screen leads downwards into the lower right; from the left,
    // counterclockwise also leads downwards, into the lower left.
    const Case cases[] = {
        {2, true, tr},                  // from the top, clockwise: the upper right
        {2, false, tl}, {0, true, bl},  // from the bottom, clockwise: the lower left
        {1, true, br},  {3, false, bl},
    };
    for (const auto& c : cases) {
        for (const bool withSprite : {false, true}) {
            auto image = withSprite ? Picture({50, 50, 100, 100}, Plain(8, 8, kWhite), Color(0, 0, 1))
                                    : Solid({50, 50, 100, 100}, Color(0, 0, 1));
            image.type = ImageType::Filled;
            image.fillMethod = FillMethod::Radial360;
            image.fillOrigin = c.origin;
            image.fillClockwise = c.clockwise;
            // A quarter of the turn is 90 degrees, and each origin lies on an axis through the
            // centre, so the wedge matches one quadrant exactly.
            image.fillAmount = 0.25f;
            auto list = Frame(200, 200);
            list.items.push_back(image);
            const auto f = Paint(list);
            for (const int* q : {tl, tr, br, bl}) {
                // near the quadrant's far corner as well as its middle
                const int cornerX = q[0] < 100 ? 53 : 147, cornerY = q[1] < 100 ? 53 : 147;
                const Rgba8 want = q == c.filled ? kBlue : kBlack;
                EXPECT_TRUE(Near(f.At(q[0], q[1]), want)) << "origin " << c.origin << " cw " << c.clockwise;
                // These points lie about 3 px from the image's corner. A wedge cut as one triangle
                // between the centre and the middles of two sides would leave them empty, so they
                // prove the fill reaches out to the rectangle's corner.
                EXPECT_TRUE(Near(f.At(cornerX, cornerY), want)) << "origin " << c.origin << " cw " << c.clockwise;
            }
        }
    }
    // Three quarters from the top, clockwise, leave the upper left empty.
    auto ring = Solid({50, 50, 100, 100}, Color(0, 0, 1));
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillOrigin = 2;
    // Three quarters are 270 degrees, which takes the fill past the upper right, lower right and
    // lower left. The direction isn't set here, so this case also relies on fills being clockwise
    // by default.
    ring.fillAmount = 0.75f;
    auto list = Frame(200, 200);
    list.items.push_back(ring);
    const auto f = Paint(list);
    EXPECT_TRUE(Near(f.At(75, 75), kBlack));
    for (const int* q : {tr, br, bl}) EXPECT_TRUE(Near(f.At(q[0], q[1]), kBlue));
}

TEST_F(OffscreenTest, RotationTurnsAboutThePivotAndClipCutsTheImage) {
    auto bar = Solid({50, 90, 100, 20}, Color(1, 0, 0));  // a flat bar around (100, 100)
    // Solid puts the pivot at the centre, here (100, 100), so the bar that covered x 50 to 150 and
    // y 90 to 110 now covers x 90 to 110 and y 50 to 150.
    bar.rotation = 90;
    auto list = Frame(200, 200);
    list.items.push_back(bar);
    auto f = Paint(list);
    EXPECT_TRUE(Near(f.At(100, 60), kRed));  // now standing upright
    EXPECT_TRUE(Near(f.At(100, 140), kRed));
    EXPECT_TRUE(Near(f.At(60, 100), kBlack));

    auto turned = Picture({50, 90, 100, 20}, Plain(4, 4, kWhite), Color(0, 1, 0));
    turned.rotation = 90;
    // Positive angles turn clockwise on screen. The right end at (150, 100) moves to (50, 200), so
    // the bar covers x 40 to 60 and y 100 to 200 and leaves its old centre empty.
    turned.pivot = {50, 100};  // about its left end: it swings down
    list.items = {turned};
    f = Paint(list);
    EXPECT_TRUE(Near(f.At(50, 180), kGreen));
    EXPECT_TRUE(Near(f.At(100, 100), kBlack));

    // Only this block depends on installed fonts. A branch instead of a skip lets the rotation and
    // clip checks around it run without them.
    if (renderer_->Fonts().Available()) {
        // A wide label turned upright: its ink lies in a tall narrow band.
        TextDraw label;
        label.rect = {20, 90, 160, 20};
        label.pivot = {100, 100};
        // The 160 x 20 rectangle turns into x 90 to 110 and y 20 to 180. The band counted below is
        // 2 px wider on each side, to leave room for smoothed edges.
        label.rotation = -90;
        label.text = "MMMMMMMMMMMMM";
        label.fontSize = 14;
        label.color = Color(1, 1, 1);
        list.items = {label};
        f = Paint(list);
        int inBand = 0, outside = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                (x >= 88 && x < 113 && y >= 18 && y < 182 ? inBand : outside) += f.At(x, y).r > 100;
        EXPECT_GT(inBand, 200);
        EXPECT_EQ(outside, 0);
    }

    auto clipped = Solid({20, 20, 160, 160}, Color(1, 1, 1));
    // The clip ends at x 100 while the image goes on to 180, so (140, 100) is inside the image and
    // black only because of the clip.
    clipped.clip = ScreenRect{20, 20, 80, 160};
    list.items = {clipped};
    f = Paint(list);
    EXPECT_TRUE(Near(f.At(60, 100), kWhite));
    EXPECT_TRUE(Near(f.At(140, 100), kBlack));
}

TEST_F(OffscreenTest, TextDrawsInsideItsRectangleOnly) {
    if (!renderer_->Fonts().Available()) GTEST_SKIP() << "DejaVu Sans is not installed";
    TextDraw text;
    text.rect = {40, 60, 120, 80};
    // Cyrillic letters, a bold run and a line break in one text make the check cover both faces
    // and more than one line.
    text.text = "Счёт <b>120</b>\nBest 300";
    text.fontSize = 18;
    text.color = Color(0, 0, 0);
    text.hAlign = HorizontalAlign::Center;
    text.vAlign = VerticalAlign::Middle;
    auto list = Frame(200, 200, Color::White());
    list.items.push_back(text);
    const auto f = Paint(list);
    int inside = 0, outside = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            // The text is black on white, so a low red value means ink. Faint smoothed pixels
            // above the threshold count neither inside nor outside.
            const bool dark = f.At(x, y).r < 100;
            const bool in = x >= 40 && x < 160 && y >= 60 && y < 140;
            (in ? inside : outside) += dark;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    // The same text in another colour reuses the rendered runs, tinted.
    const auto rasters = renderer_->Stats().textRasters;
    std::get<TextDraw>(list.items[0]).color = Color(1, 0, 0);
    const auto red = Paint(list);
    // An equal count means the colour is not part of what identifies a cached run; otherwise each
    // change of colour would render the text again.
    EXPECT_EQ(renderer_->Stats().textRasters, rasters);
    // Smoothed edges over white come out pink, so one pixel fully covered by a stroke is enough,
    // with a wider slack than elsewhere.
    bool sawRed = false;
    for (int y = 60; y < 140 && !sawRed; ++y)
        for (int x = 40; x < 160 && !sawRed; ++x) sawRed = Near(red.At(x, y), kRed, 8);
    EXPECT_TRUE(sawRed);
}

TEST_F(OffscreenTest, BoldRunsDrawHeavierThanRegularOnes) {
    if (!renderer_->Fonts().Available() || !renderer_->Fonts().HasBold()) GTEST_SKIP() << "no DejaVu Sans Bold";
    // Ink is the summed darkness of the frame: white adds 0, black 255 and a smoothed edge
    // something between, so thicker strokes give a larger sum.
    auto inked = [&](const char* s) {
        TextDraw text;
        text.rect = {0, 0, 200, 200};
        text.text = s;
        text.fontSize = 24;
        text.color = Color(0, 0, 0);
        auto list = Frame(200, 200, Color::White());
        list.items.push_back(text);
        const auto f = Paint(list);
        long ink = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) ink += 255 - f.At(x, y).r;
        return ink;
    };
    // Bold has to carry over a fifth more ink. The product is taken before the division, because 6
    // / 5 alone would be 1 in integers.
    EXPECT_GT(inked("<b>Игра</b>"), inked("Игра") * 6 / 5);
    EXPECT_EQ(inked("<b>Игра</b>"), inked("<b>Игра</b>"));
}

TEST_F(OffscreenTest, UnchangedFrameRedrawsAndUploadsNothing) {
    auto sprite = Plain(4, 4, kWhite);
    auto list = Frame(200, 200);
    list.items.push_back(Picture({0, 0, 50, 50}, sprite, Color(1, 0, 0)));
    list.items.push_back(Picture({60, 0, 50, 50}, sprite, Color(1, 0, 0)));  // the same again
    TextDraw text;
    text.rect = {0, 100, 200, 50};
    text.text = "Hello";
    list.items.push_back(text);

    renderer_->Draw(list);
    EXPECT_TRUE(renderer_->LastFrameChanged());
    EXPECT_TRUE(renderer_->Present());
    // This is a copy, so later counters can be compared with the state after the first frame.
    const RenderStats first = renderer_->Stats();
    // Two pictures share one sprite object, so its pixels go up once and not once per draw item.
    EXPECT_EQ(first.spriteUploads, 1u);

    renderer_->Draw(list);
    EXPECT_FALSE(renderer_->LastFrameChanged());
    // Present reports whether there was something new to show, so it follows the Draw before it
    // and returns false after a skipped frame.
    EXPECT_FALSE(renderer_->Present());
    const RenderStats again = renderer_->Stats();
    EXPECT_EQ(again.framesDrawn, first.framesDrawn);
    EXPECT_EQ(again.framesSkipped, first.framesSkipped + 1);
    EXPECT_EQ(again.spriteUploads, first.spriteUploads);
    EXPECT_EQ(again.textRasters, first.textRasters);

    // A moved image repaints from the cached textures.
    std::get<ImageDraw>(list.items[0]).rect.x = 5;
    renderer_->Draw(list);
    EXPECT_TRUE(renderer_->LastFrameChanged());
    EXPECT_EQ(renderer_->Stats().spriteUploads, first.spriteUploads);
    EXPECT_EQ(renderer_->Stats().textRasters, first.textRasters);

    // New pixels (a new version) are uploaded once, and show.
    sprite->SetPixel(0, 0, kBlue);
    sprite->SetPixels(std::vector<uint8_t>(4 * 4 * 4, 255));
    // A draw item holds the version it was built with, so changing the sprite does not change the
    // list. The loop copies the new version into both pictures, and get_if returns null for the
    // text, which is passed over.
    for (auto& item : list.items)
        if (auto* image = std::get_if<ImageDraw>(&item)) image->spriteVersion = sprite->Version();
    renderer_->Draw(list);
    EXPECT_TRUE(renderer_->LastFrameChanged());
    EXPECT_EQ(renderer_->Stats().spriteUploads, first.spriteUploads + 1);

    // Invalidate repaints the same list.
    renderer_->Invalidate();
    renderer_->Draw(list);
    // The list equals the one just drawn, so without Invalidate this Draw would have been skipped.
    EXPECT_TRUE(renderer_->LastFrameChanged());
}

TEST(OffscreenCacheTest, TextTexturesAreCappedLeastRecentlyUsedFirst) {
    RendererOptions options;
    options.textCacheEntries = 2;
    auto renderer = RendererFactory::CreateOffscreen({100, 40}, options);
    ASSERT_TRUE(renderer);
    if (!renderer->Fonts().Available()) GTEST_SKIP() << "DejaVu Sans is not installed";
    // Returns the running total of rendered texts, so a call that leaves the total unchanged was
    // served from the cache. Consecutive calls use different texts, so the frame itself is never
    // an unchanged one.
    auto draw = [&](const char* s) {
        TextDraw text;
        text.rect = {0, 0, 100, 40};
        text.text = s;
        auto list = Frame(100, 40);
        list.items.push_back(text);
        renderer->Draw(list);
        return renderer->Stats().textRasters;
    };
    const auto a = draw("one");
    EXPECT_EQ(draw("two"), a + 1);
    EXPECT_EQ(draw("one"), a + 1);    // still cached
    EXPECT_EQ(draw("three"), a + 2);  // "two" goes, the least recently used
    // Eviction by age of insertion would have dropped "one" when "three" came in. It is still
    // cached because drawing it again had made "two" the older entry.
    EXPECT_EQ(draw("one"), a + 2);
    EXPECT_EQ(draw("two"), a + 3);
}

TEST(OffscreenSizeTest, TheFrameFollowsTheListsScreenSize) {
    auto renderer = RendererFactory::CreateOffscreen({100, 100});
    ASSERT_TRUE(renderer);
    auto list = Frame(60, 30, Color(0, 1, 0));
    list.items.push_back(Solid({0, 0, 10, 10}, Color(1, 0, 0)));
    renderer->Draw(list);
    // The renderer was made 100 x 100, so this size can only come from the list. The extra
    // parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(renderer->OutputSize(), (Vector2Int{60, 30}));
    const auto f = renderer->Capture();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->width, 60);
    EXPECT_EQ(f->height, 30);
    EXPECT_TRUE(Near(f->At(5, 5), kRed));
    EXPECT_TRUE(Near(f->At(30, 20), kGreen));
}

}  // namespace
