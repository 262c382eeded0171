// Painting only what changed: a frame repainted in its dirty rectangles is byte for byte
// the frame painted whole, over a scripted run of changes; an unchanged frame paints
// nothing; and the damage of two lists is what the changed items cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/FrameDamage.h"
#include "platform/render/sdl/RendererFactory.h"

namespace {
using namespace rendertest;

constexpr int kW = 180, kH = 320;

// A small game screen, frame `t` of a scripted run: a board of cells filling up move by
// move, a figure under the pointer, a score text, a fading glow, a window over the board
// from frame 8 with a clipped list inside, a turned spinner and a radial timer, and an
// item that goes away at frame 12.
struct Script {
    bool background = true;  // an opaque picture under everything, or the clear colour
    std::shared_ptr<Sprite> cell = Plain(6, 6, {200, 200, 200, 255});
    std::shared_ptr<Sprite> glow = Plain(4, 4, {255, 255, 255, 160});
    std::shared_ptr<Sprite> frame = [] {
        auto s = std::make_shared<Sprite>("frame", 12, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                s->SetPixel(x, y,
                            (x < 4 || x >= 8 || y < 4 || y >= 8) ? Rgba8{90, 60, 30, 255} : Rgba8{40, 40, 80, 230});
        s->border = {4, 4, 4, 4};
        return s;
    }();

    DrawList At(int t) const {
        DrawList list = Frame(kW, kH, Color(0.1f, 0.2f, 0.3f));
        if (background) list.items.push_back(Solid({0, 0, kW, kH}, Color(0.2f, 0.25f, 0.3f)));
        // The board: 10 x 10 cells of 14 px from (20, 60); the first t*3 cells are filled.
        for (int i = 0; i < 100; ++i) {
            const float x = 20.5f + static_cast<float>(i % 10) * 14, y = 60.25f + static_cast<float>(i / 10) * 14;
            const bool filled = i < t * 3 && (i % 7) != 3;
            list.items.push_back(
                Picture({x, y, 13, 13}, cell, filled ? Color(0.9f, 0.4f, 0.1f) : Color(1, 1, 1, 0.3f)));
        }
        // The figure follows the pointer under the board.
        list.items.push_back(
            Picture({30.0f + static_cast<float>(t) * 7.3f, 220, 28, 28}, cell, Color(0.2f, 0.8f, 0.3f)));
        // A glow fading in and out over the figure slots (half-transparent sprite on top).
        list.items.push_back(Picture({10, 210, 160, 50}, glow, Color(1, 1, 0.5f, (t % 5) / 4.0f)));
        // The score.
        TextDraw score;
        score.rect = {10, 10, 160, 30};
        score.pivot = {90, 25};
        score.text = t < 4 ? "0" : t < 9 ? std::to_string(t * 12) : "<b>" + std::to_string(t * 120) + "</b>";
        score.fontSize = 20;
        score.hAlign = HorizontalAlign::Center;
        score.color = Color(1, 1, 1);
        list.items.push_back(score);
        // A spinner, turned a little more each frame, and a radial timer filling.
        ImageDraw spinner = Picture({150, 270, 20, 20}, cell, Color(0.3f, 0.3f, 1));
        spinner.pivot = {160, 280};
        spinner.rotation = static_cast<float>(t) * 17;
        list.items.push_back(spinner);
        ImageDraw timer = Solid({10, 270, 24, 24}, Color(1, 0.2f, 0.2f));
        timer.type = ImageType::Filled;
        timer.fillMethod = FillMethod::Radial360;
        timer.fillAmount = static_cast<float>(t % 10) / 10.0f + 0.05f;
        list.items.push_back(timer);
        if (t < 12) list.items.push_back(Solid({140, 40, 30, 12}, Color(0, 1, 0)));  // goes at frame 12
        if (t >= 8) {
            // A window over the board with a scrolled list clipped to its inside.
            ImageDraw panel = Picture({30, 80, 120, 110}, frame);
            panel.type = ImageType::Sliced;
            panel.sliceBorder = {6, 6, 6, 6};
            panel.color = Color(1, 1, 1, std::min(1.0f, static_cast<float>(t - 7) / 3.0f));
            list.items.push_back(panel);
            const ScreenRect inside{38, 88, 104, 94};
            for (int row = 0; row < 6; ++row) {
                ImageDraw line = Solid({40, 84.0f + static_cast<float>(row * 20 - (t - 8) * 3), 100, 16},
                                       row % 2 ? Color(0.8f, 0.8f, 0.2f) : Color(0.2f, 0.7f, 0.8f));
                line.clip = inside;
                list.items.push_back(line);
            }
            TextDraw title;
            title.rect = {30, 190, 120, 20};
            title.text = t % 2 ? "Game over" : "Game over!";
            title.fontSize = 14;
            title.color = Color(1, 0.9f, 0.8f);
            title.clip = ScreenRect{30, 190, 120, 20};
            list.items.push_back(title);
        }
        return list;
    }
};

std::vector<uint8_t> Pixels(Renderer& r) {
    auto image = r.Capture();
    EXPECT_TRUE(image);
    return image ? image->pixels : std::vector<uint8_t>{};
}

// The first pixel where two frames differ, for the failure message.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) {
            const std::size_t p = i / 4;
            return "first difference at (" + std::to_string(p % kW) + ", " + std::to_string(p / kW) + ")";
        }
    return a.size() == b.size() ? "none" : "different sizes";
}

class DirtyRectTest : public ::testing::TestWithParam<bool> {};

TEST_P(DirtyRectTest, AFramePaintedInItsChangedAreasIsTheFramePaintedWhole) {
    Script script;
    script.background = GetParam();
    auto incremental = RendererFactory::CreateOffscreen({kW, kH});
    auto whole = RendererFactory::CreateOffscreen({kW, kH});
    ASSERT_TRUE(incremental && whole);
    for (int t = 0; t < 16; ++t) {
        const DrawList list = script.At(t);
        incremental->Draw(list);
        whole->Invalidate();
        whole->Draw(list);
        ASSERT_TRUE(whole->LastFrameChanged());
        const auto got = Pixels(*incremental), want = Pixels(*whole);
        ASSERT_EQ(got, want) << "frame " << t << ": " << FirstDifference(got, want);
    }
    const RenderStats& s = incremental->Stats();
    EXPECT_EQ(whole->Stats().framesPartial, 0u);
    EXPECT_GE(s.framesPartial, 10u) << "most frames change a small part";
    EXPECT_LT(s.pixelsPainted, whole->Stats().pixelsPainted / 2);
}

INSTANTIATE_TEST_SUITE_P(BackgroundOrClearColour, DirtyRectTest, ::testing::Bool());

TEST(DirtyRectStatsTest, AnUnchangedFrameOrOneChangedOnlyWhereNothingShowsPaintsNothing) {
    Script script;
    auto r = RendererFactory::CreateOffscreen({kW, kH});
    ASSERT_TRUE(r);
    DrawList list = script.At(3);
    r->Draw(list);
    ASSERT_TRUE(r->Present());
    const RenderStats before = r->Stats();
    const auto pixels = Pixels(*r);

    r->Draw(list);
    EXPECT_FALSE(r->LastFrameChanged());
    // An invisible item moved: a different list, the same picture.
    list.items.push_back(Solid({5, 5, 50, 50}, Color(1, 0, 0, 0)));
    r->Draw(list);
    std::get<ImageDraw>(list.items.back()).rect.x = 90;
    r->Draw(list);
    EXPECT_FALSE(r->LastFrameChanged());
    EXPECT_FALSE(r->Present());
    EXPECT_EQ(r->Stats().pixelsPainted, before.pixelsPainted);
    EXPECT_EQ(r->Stats().framesDrawn, before.framesDrawn);
    EXPECT_EQ(r->Stats().framesSkipped, before.framesSkipped + 3);
    EXPECT_EQ(Pixels(*r), pixels);

    // One cell changes: only its area is painted, and it shows.
    std::get<ImageDraw>(list.items[1]).color = Color(0, 0, 1);
    r->Draw(list);
    EXPECT_TRUE(r->LastFrameChanged());
    EXPECT_EQ(r->Stats().framesPartial, before.framesPartial + 1);
    EXPECT_EQ(r->Stats().pixelsPainted - before.pixelsPainted, 13u * 13u);
    EXPECT_TRUE(r->Present());
}

TEST(DirtyRectStatsTest, InvalidateAndANewSizePaintTheWholeFrame) {
    Script script;
    auto r = RendererFactory::CreateOffscreen({kW, kH});
    ASSERT_TRUE(r);
    r->Draw(script.At(1));
    r->Draw(script.At(2));
    const uint64_t partial = r->Stats().framesPartial;
    r->Invalidate();
    r->Draw(script.At(3));
    EXPECT_EQ(r->Stats().framesPartial, partial);
    DrawList bigger = script.At(4);
    bigger.screenSize = {kW + 20, kH};
    r->Draw(bigger);
    EXPECT_EQ(r->Stats().framesPartial, partial);
    EXPECT_EQ(r->OutputSize(), (Vector2Int{kW + 20, kH}));
}

// --- the damage of two lists, worked out without painting

// Bounds of a solid item: its rectangle (the tests use whole pixels).
PixelRect RectBounds(const DrawItem& item) {
    const ScreenRect& r = std::get<ImageDraw>(item).rect;
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
}

DrawList Row(int count, int skip = -1) {
    DrawList list = Frame(400, 400);
    for (int i = 0; i < count; ++i)
        if (i != skip) list.items.push_back(Solid({static_cast<float>(i * 40), 10, 30, 30}, Color(1, 0, 0)));
    return list;
}

TEST(FrameDamageTest, OnlyWhatCameWentOrChangedIsDamaged) {
    struct Case {
        const char* what;
        DrawList before, after;
        std::vector<PixelRect> want;  // empty and not whole: nothing
        bool whole = false;
    };
    DrawList recoloured = Row(8);
    std::get<ImageDraw>(recoloured.items[2]).color = Color(0, 1, 0);
    DrawList moved = Row(8);
    std::get<ImageDraw>(moved.items[5]).rect.y = 100;
    DrawList cleared = Row(8);
    cleared.clearColor = Color(0, 0, 1);
    DrawList big = Row(8);
    big.items.push_back(Solid({0, 0, 400, 300}, Color(0, 0, 1)));
    const Case cases[] = {
        {"the same list", Row(8), Row(8), {}},
        {"an item removed in the middle", Row(8), Row(8, 3), {{120, 10, 30, 30}}},
        {"an item put in", Row(8, 6), Row(8), {{240, 10, 30, 30}}},
        {"recoloured in place", Row(8), recoloured, {{80, 10, 30, 30}}},
        {"moved: where it was and where it is", Row(8), moved, {{200, 10, 30, 30}, {200, 100, 30, 30}}},
        {"items added at the end", Row(6), Row(8), {{240, 10, 30, 30}, {280, 10, 30, 30}}},
        {"the clear colour", Row(8), cleared, {}, true},
        {"most of the frame", Row(8), big, {}, true},
    };
    for (const Case& c : cases) {
        std::vector<PixelRect> beforeBounds, afterBounds;
        for (const DrawItem& item : c.before.items) beforeBounds.push_back(RectBounds(item));
        const FrameDamage d = DamageBetween(c.before, beforeBounds, c.after, afterBounds, RectBounds, {400, 400});
        EXPECT_EQ(d.whole, c.whole) << c.what;
        EXPECT_EQ(d.rects, c.want) << c.what;
        ASSERT_EQ(afterBounds.size(), c.after.items.size()) << c.what;
        for (std::size_t k = 0; k < afterBounds.size(); ++k)
            EXPECT_EQ(afterBounds[k], RectBounds(c.after.items[k])) << c.what << ", item " << k;
    }
}

TEST(FrameDamageTest, ManySmallChangesMergeIntoAFewRectanglesInsideTheFrame) {
    FrameDamage d;
    const DamageLimits limits{3, 0.6, 4};
    for (int i = 0; i < 10; ++i) AddDamage(d, {i * 37 % 300, i * 53 % 300, 10, 10}, {400, 400}, limits);
    AddDamage(d, {390, 390, 50, 50}, {400, 400}, limits);  // partly outside: clamped
    SettleDamage(d, {400, 400}, limits);
    ASSERT_FALSE(d.whole);
    EXPECT_LE(d.rects.size(), 3u);
    for (std::size_t i = 0; i < d.rects.size(); ++i) {
        EXPECT_TRUE(Contains({0, 0, 400, 400}, d.rects[i]));
        for (std::size_t j = i + 1; j < d.rects.size(); ++j) EXPECT_FALSE(Overlap(d.rects[i], d.rects[j]));
    }
    for (int i = 0; i < 10; ++i) {
        const PixelRect r{i * 37 % 300, i * 53 % 300, 10, 10};
        EXPECT_TRUE(std::any_of(d.rects.begin(), d.rects.end(), [&](const PixelRect& o) { return Contains(o, r); }))
            << "change " << i << " is covered";
    }
}

}  // namespace
