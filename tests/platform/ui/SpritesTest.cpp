/*
 * Checks sprite pixel access, the shapes drawn by code and the sprite cache. Shapes are judged by
 * the alpha of a few telling pixels, so small changes in edge smoothing pass while a wrong outline
 * fails. The cached sprites belong to one engine run, so the tests that use the cache create an
 * engine first and keep it alive while they do.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/ui/Sprites.h"

namespace {
// Coordinates outside the sprite give 0 rather than an error, so a mistyped coordinate looks like
// a clear pixel.
int Alpha(const Sprite& s, int x, int y) { return s.GetPixel(x, y).a; }

TEST(Sprite, PixelsAreAddressedFromTheBottomRowAndChangesBumpTheVersion) {
    Sprite s("s", 3, 2);
    const uint64_t v = s.Version();
    s.SetPixel(0, 0, {10, 20, 30, 40});  // lower-left
    EXPECT_EQ(s.GetPixel(0, 0), (Rgba8{10, 20, 30, 40}));
    // In a sprite two rows high, y = 0 is row 1 from the top; byte 3 is the alpha of that row's
    // first pixel.
    EXPECT_EQ(s.RowFromTop(1)[3], 40) << "stored top row first";
    EXPECT_GT(s.Version(), v);
    EXPECT_EQ(s.GetPixel(5, 0), Rgba8{}) << "outside reads transparent";
    s.readable = false;
    EXPECT_EQ(s.GetPixel(0, 0), Rgba8{});
    EXPECT_NE(Sprite("t", 1, 1).Id(), s.Id());
}

TEST(Sprites, CircleRingAndRoundedRectangleHaveTheirShapes) {
    Engine engine{EngineOptions{1}};
    auto c = Sprites::Circle(64);
    EXPECT_EQ(Alpha(*c, 0, 0), 0);
    EXPECT_EQ(Alpha(*c, 63, 63), 0);
    EXPECT_EQ(Alpha(*c, 32, 32), 255);
    EXPECT_EQ(Alpha(*c, 1, 32), 255);
    // The value of the smoothed edge is left open; only its equality on two sides is required.
    const int edge = Alpha(*c, 32, 0);
    EXPECT_EQ(Alpha(*c, 0, 32), edge) << "symmetric";
    const Rgba8 p = c->GetPixel(32, 32);
    EXPECT_EQ(p.r + p.g + p.b, 3 * 255) << "white, so an image colour tints it";

    auto r = Sprites::Ring(64, 8);
    EXPECT_EQ(Alpha(*r, 32, 32), 0);
    // The ring's band is 8 pixels thick from the outer edge: 3 lies within it, 12 is already in
    // the hole.
    EXPECT_EQ(Alpha(*r, 3, 32), 255);
    EXPECT_EQ(Alpha(*r, 12, 32), 0);

    auto rr = Sprites::RoundedRect(10);
    // Two corners of 10 and a middle of 2 that can be stretched.
    EXPECT_EQ(rr->Width(), 22);
    EXPECT_EQ(rr->border, (SpriteBorder{10, 10, 10, 10}));
    EXPECT_EQ(Alpha(*rr, 0, 0), 0);
    EXPECT_EQ(Alpha(*rr, 0, 11), 255) << "straight edges are solid to the border";
    EXPECT_EQ(Alpha(*rr, 11, 21), 255);
    // Anti-aliased: some corner pixels are partly covered.
    bool partial = false;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) partial |= Alpha(*rr, x, y) > 0 && Alpha(*rr, x, y) < 255;
    EXPECT_TRUE(partial);
}

TEST(Sprites, EveryIconIsDrawnInsideItsSquareWithClearCorners) {
    Engine engine{EngineOptions{1}};
    // The loop goes by value up to Restart, so an icon added after it is tested only if this bound
    // moves too.
    for (int i = 0; i <= static_cast<int>(SpriteIcon::Restart); ++i) {
        const auto icon = static_cast<SpriteIcon>(i);
        SCOPED_TRACE(std::string(Sprites::IconName(icon)));
        auto s = Sprites::Icon(icon, 64);
        int opaque = 0, border = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int a = Alpha(*s, x, y);
                opaque += a == 255;
                // Alpha is summed, not counted, so even one faint pixel on the edge makes the
                // total non-zero.
                if (x == 0 || y == 0 || x == 63 || y == 63) border += a;
            }
        EXPECT_GT(opaque, 64 * 64 / 40) << "a visible glyph";
        EXPECT_LT(opaque, 64 * 64 * 3 / 4);
        EXPECT_EQ(border, 0) << "nothing touches the edge";
    }
}

TEST(Sprites, CachedByNameAndSizeForOneEngineRun) {
    uint64_t firstId;
    {
        Engine engine{EngineOptions{1}};
        auto a = Sprites::Icon(SpriteIcon::Star, 48);
        EXPECT_EQ(Sprites::Icon(SpriteIcon::Star, 48), a);
        EXPECT_NE(Sprites::Icon(SpriteIcon::Star, 49), a);
        EXPECT_EQ(Sprites::Find("icon/star/48"), a);
        EXPECT_EQ(Sprites::Find("nothing"), nullptr);
        auto asset = std::make_shared<Sprite>("bg", 2, 2);
        Sprites::Register(asset);
        EXPECT_EQ(Sprites::Find("bg"), asset);
        // The id is copied out because the sprite pointer ends with this scope; a different id
        // later proves that the icon was drawn anew.
        firstId = a->Id();
    }
    Engine engine{EngineOptions{1}};
    EXPECT_EQ(Sprites::CachedCount(), 0u) << "a new run starts empty";
    EXPECT_NE(Sprites::Icon(SpriteIcon::Star, 48)->Id(), firstId);
}
}  // namespace
