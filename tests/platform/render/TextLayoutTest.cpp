/*
 * Checks how marked-up text is split into runs, broken into lines, sized to its box and aligned.
 * Most tests pass a text box and a fake font with simple integer widths to TextLayout::Layout, so
 * the expected breaks and positions can be computed by hand. The tests with real faces take their
 * metrics from an offscreen renderer, which must outlive the references to its fonts, and they are
 * skipped where the fonts are absent. The last test covers a renderer that finds no fonts at all.
 */
#include "platform/render/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/sdl/RendererFactory.h"

namespace {

// Every character is half the size wide (bold ones a little wider); lines are 1.25 sizes
// apart. Simple enough to work the expected breaks out by hand.
class FixedMetrics : public FontMetrics {
public:
    bool Available() const override { return true; }
    bool HasBold() const override { return true; }
    int Width(std::string_view s, int size, bool bold) override {
        int chars = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx and are left out, so each character
        // counts once: "мир" is six bytes but three characters.
        for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
        // Integer division rounds down, which the expected sizes rely on: at size 10 a character
        // is 5 px or 6 px in bold, and at size 13 a regular one is still 6 px.
        return chars * (bold ? size * 6 / 10 : size / 2);
    }
    int LineSkip(int size) override { return size * 5 / 4; }
    int Height(int size) override { return size; }
};

// The box sits at (0, 0), so the line positions a layout returns can be read as offsets inside it.
TextDraw Box(std::string text, float w, float h, int size = 10) {
    TextDraw t;
    t.text = std::move(text);
    t.rect = {0, 0, w, h};
    t.fontSize = static_cast<float>(size);
    return t;
}

std::vector<std::string> Lines(const TextLayoutResult& r) {
    std::vector<std::string> out;
    for (const auto& l : r.lines) out.push_back(l.Text());
    return out;
}

using Pieces = std::vector<TextPiece>;

TEST(TextLayoutTest, MarkupMakesBoldRunsAndLeavesStrayTagsAsTyped) {
    struct Case {
        const char* text;
        bool richText, bold;
        Pieces want;
    };
    // Nested pairs make one bold run, and a tag without its partner stays in the text as ordinary
    // characters. With bold already on for the whole text the tags change nothing, and
    // neighbouring pieces of the same face are joined into one.
    const Case cases[] = {
        {"a<b>b</b>c", true, false, {{"a", false}, {"b", true}, {"c", false}}},
        {"<b>a<b>b</b>c</b>d", true, false, {{"abc", true}, {"d", false}}},
        {"<b>open", true, false, {{"<b>open", false}}},
        {"x</b>y<b>z</b>", true, false, {{"x</b>y", false}, {"z", true}}},
        {"a<b>b</b>", false, false, {{"a<b>b</b>", false}}},
        {"a<b>b</b>", true, true, {{"ab", true}}},
        {"Счёт: <b>42</b>", true, false, {{"Счёт: ", false}, {"42", true}}},
    };
    for (const auto& c : cases) EXPECT_EQ(TextLayout::Parse(c.text, c.richText, c.bold), c.want) << c.text;
}

TEST(TextLayoutTest, WrapBreaksAtSpacesAndKeepsExplicitBreaks) {
    FixedMetrics m;  // size 10: 5 px a character
    struct Case {
        const char* text;
        float width;
        bool wrap;
        std::vector<std::string> want;
    };
    // "one two" is 7 characters, 35 px, so it breaks at 30 and fits at 35: a line exactly as wide
    // as the box is allowed. An empty line between two breaks is kept, and the carriage return
    // does not end up in the text.
    const Case cases[] = {
        {"one two three", 30, true, {"one", "two", "three"}},
        {"one two three", 35, true, {"one two", "three"}},
        {"one  two", 40, true, {"one  two"}},   // spaces inside a line stay
        {"one two", 20, true, {"one", "two"}},  // the space at the break goes
        {"first\nsecond", 200, true, {"first", "second"}},
        {"a\r\n\nb", 200, true, {"a", "", "b"}},
        {"abcdefghij", 25, true, {"abcde", "fghij"}},  // a word wider than the line is cut
        {"one two three", 35, false, {"one two three"}},
        {"Привет мир", 30, true, {"Привет", "мир"}},  // characters, not bytes
    };
    for (const auto& c : cases) {
        // The height is ample, so only the width decides where lines break.
        auto t = Box(c.text, c.width, 500);
        t.wrap = c.wrap;
        EXPECT_EQ(Lines(TextLayout::Layout(t, m)), c.want) << c.text << " in " << c.width;
    }
    auto t = Box("one two three", 35, 500);
    t.wrap = false;
    EXPECT_FALSE(TextLayout::Layout(t, m).fits);  // too wide without wrapping
    // Empty text gives no lines at all, not one empty line.
    EXPECT_TRUE(TextLayout::Layout(Box("", 10, 10), m).lines.empty());
}

TEST(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    FixedMetrics m;
    // The text is taken by value, so turning best fit off here does not affect the caller's copy,
    // which still needs it.
    auto fitsAt = [&](TextDraw t, int size) {
        t.bestFit = false;
        t.fontSize = static_cast<float>(size);
        return TextLayout::Layout(t, m).fits;
    };
    struct Case {
        const char* text;
        float w, h;
        int min, max;
    };
    const Case cases[] = {
        {"Play again", 200, 40, 10, 60},
        {"Best score today", 120, 90, 8, 80},
        {"Tap", 500, 500, 10, 40},                 // the largest allowed fits
        {"Much too long a text", 20, 10, 12, 40},  // nothing fits: the smallest
    };
    for (const auto& c : cases) {
        auto t = Box(c.text, c.w, c.h);
        t.bestFit = true;
        t.minSize = static_cast<float>(c.min);
        t.maxSize = static_cast<float>(c.max);
        int want = c.min;
        // Tries every size and keeps the last that fits, without stopping at the first that does
        // not. This gives a plain reference answer, and the minimum remains when no size fits.
        for (int s = c.min; s <= c.max; ++s)
            if (fitsAt(t, s)) want = s;
        const auto got = TextLayout::Layout(t, m);
        EXPECT_EQ(got.fontSize, want) << c.text;
        // At the maximum there is no larger allowed size to check against.
        if (want < c.max) { EXPECT_FALSE(fitsAt(t, want + 1)) << c.text; }
    }
    // Worked out by hand: at size 13 (6 px a character) "ab cd" is one line of 30 px, 13
    // high; at 14 it needs two lines, 17 + 14 px high, more than the 15 there are.
    auto t = Box("ab cd", 30, 15);
    t.bestFit = true;
    t.minSize = 4;
    t.maxSize = 40;
    EXPECT_EQ(TextLayout::Layout(t, m).fontSize, 13);
}

TEST(TextLayoutTest, AlignmentAndLineSpacingPlaceTheLines) {
    FixedMetrics m;
    auto t = Box("ab\nabcd", 100, 100);  // lines 10 and 20 px wide, 12 px apart, 10 high
    t.lineSpacing = 2;                   // 24 px apart: block is 34 high
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
        float x0, x1, y0;
    };
    // Offsets are the free space, halved for the middle: across, (100 - 10) / 2 = 45 and (100 -
    // 20) / 2 = 40; down, (100 - 34) / 2 = 33. Right and bottom take all of it: 90, 80 and 66.
    // Each line is aligned by its own width, but the block moves down as a whole.
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 0, 0, 0},
        {HorizontalAlign::Center, VerticalAlign::Middle, 45, 40, 33},
        {HorizontalAlign::Right, VerticalAlign::Bottom, 90, 80, 66},
    };
    for (const auto& c : cases) {
        t.hAlign = c.h;
        t.vAlign = c.v;
        const auto r = TextLayout::Layout(t, m);
        ASSERT_EQ(r.lines.size(), 2u);
        EXPECT_FLOAT_EQ(r.height, 34);
        EXPECT_FLOAT_EQ(r.lines[0].x, c.x0);
        EXPECT_FLOAT_EQ(r.lines[1].x, c.x1);
        EXPECT_FLOAT_EQ(r.lines[0].y, c.y0);
        EXPECT_FLOAT_EQ(r.lines[1].y, c.y0 + 24);
    }
}

TEST(TextLayoutTest, RunsFollowTheFacesAcrossAWrappedLine) {
    FixedMetrics m;
    // "go " is 3 * 5 = 15 px, so the bold run starts at 15 and ends at 15 + 18 = 33, where "
    // please" begins with 7 * 5 = 35 px. Spaces stay with the regular runs around the bold word.
    auto t = Box("go <b>now</b> please", 200, 100);
    const auto r = TextLayout::Layout(t, m);
    ASSERT_EQ(r.lines.size(), 1u);
    const auto& runs = r.lines[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "go ");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_FLOAT_EQ(runs[1].x, 15);
    EXPECT_FLOAT_EQ(runs[1].width, 18);  // three bold characters of 6 px
    EXPECT_FLOAT_EQ(runs[2].x, 33);
    EXPECT_FLOAT_EQ(r.lines[0].width, 33 + 35);
}

// The real faces: the renderer's fonts, found in the default folder.
class RealFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer_ = RendererFactory::CreateOffscreen({64, 64});
        ASSERT_TRUE(renderer_);
        // A skip in SetUp also keeps the test body from running, so the tests below can count on
        // the regular face.
        if (!renderer_->Fonts().Available()) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    FontMetrics& Fonts() { return renderer_->Fonts(); }
    std::unique_ptr<Renderer> renderer_;
};

TEST_F(RealFontsTest, RussianTextMeasuresAndBoldUsesTheBoldFace) {
    ASSERT_TRUE(Fonts().HasBold());
    const int ru = Fonts().Width("Лучший счёт", 32, false);
    // A loose lower bound for eleven characters, so it does not depend on exact glyph widths.
    EXPECT_GT(ru, 32 * 4);
    EXPECT_GT(Fonts().Width("Лучший счёт", 32, true), ru);  // the bold face is wider

    auto t = Box("Счёт <b>Счёт</b>", 1000, 100, 32);
    const auto r = TextLayout::Layout(t, Fonts());
    ASSERT_EQ(r.lines.size(), 1u);
    ASSERT_EQ(r.lines[0].runs.size(), 2u);
    const auto& bold = r.lines[0].runs[1];
    EXPECT_TRUE(bold.bold);
    // The layout must measure a bold run with the bold face. The comparison with the regular width
    // shows that the two faces really differ for this word.
    EXPECT_EQ(bold.width, Fonts().Width("Счёт", 32, true));
    EXPECT_NE(bold.width, Fonts().Width("Счёт", 32, false));
    EXPECT_GT(Fonts().LineSkip(32), 32);
}

TEST_F(RealFontsTest, BestFitWithRealFacesFitsAndOneSizeMoreDoesNot) {
    auto t = Box("Продолжить игру?", 300, 80);
    t.bestFit = true;
    t.minSize = 10;
    t.maxSize = 120;
    const auto r = TextLayout::Layout(t, Fonts());
    ASSERT_TRUE(r.fits);
    // A size strictly between the limits shows that the box decided it, and makes the size one
    // larger, tried below, one that best fit was also allowed to choose.
    EXPECT_GT(r.fontSize, 10);
    EXPECT_LT(r.fontSize, 120);
    t.bestFit = false;
    t.fontSize = static_cast<float>(r.fontSize + 1);
    EXPECT_FALSE(TextLayout::Layout(t, Fonts()).fits);
}

TEST(MissingFontsTest, TextsDrawNothingAndTheLogSaysWhy) {
    // The capture has to exist before the renderer is created, since the missing font is logged
    // during creation.
    LogCapture log;
    RendererOptions options;
    options.fontsDir = "/nonexistent/fonts";
    auto renderer = RendererFactory::CreateOffscreen({40, 40}, options);
    ASSERT_TRUE(renderer);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/fonts/DejaVuSans.ttf not found"));
    EXPECT_FALSE(renderer->Fonts().Available());
    // Without fonts a layout comes back with no lines, so text is left out while the renderer
    // itself is still created.
    EXPECT_TRUE(TextLayout::Layout(Box("hello", 40, 40), renderer->Fonts()).lines.empty());
}

}  // namespace
