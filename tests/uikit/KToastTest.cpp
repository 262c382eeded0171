/*
 * Toasts are put up through KToast's static calls and then watched from outside: which text shows,
 * for how many frames, where the box lies and what is drawn. At most one toast shows at a time and
 * its state is static, so the tests ask KToast for the current text or object after each call. A
 * frame is 1/60 s, and lifetimes are measured by stepping until no text is reported. The fixture's
 * own fake device stands in the host, which lets a test choose the system language.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "KitScene.h"
#include "platform/device/fake/FakeDevice.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "uikit/KToast.h"

namespace {
using kittest::KitScene;

class ToastTest : public KitScene {
protected:
    // The host gets only a pointer and the fixture keeps the device, so a test can change its
    // locales between two toasts.
    ToastTest() { Host::Get().device = &device; }

    // Toast roots in the scene that are not on their way out.
    int ToastsInScene() const {
        int n = 0;
        const Scene* scene = engine.ActiveScene();
        // A replaced toast may stay among the roots until its removal is carried out, so pending
        // ones are left out of the count. Without an active scene the count is 0.
        for (std::size_t i = 0; scene && i < scene->RootCount(); ++i)
            n += scene->Root(i)->name == "KToast" && !scene->Root(i)->IsDestroyPending();
        return n;
    }
    // Steps until the toast is gone (at most `limit` frames); the frames it took.
    int FramesUntilGone(int limit) {
        // Steps before it looks, so 1 means gone after the very next frame. A toast that outlives
        // the limit gives -1, which fails the lower bound in the tests.
        for (int f = 1; f <= limit; ++f) {
            Step();
            if (!KToast::ShownText()) return f;
        }
        return -1;
    }
    // Finds the toast's draw item by its string, so a test using it should have no other label
    // with the same text on screen. Gives nothing when no toast text exists.
    std::optional<TextDraw> ToastTextDraw() {
        for (const DrawItem& item : BuildDrawList(engine).items)
            if (const auto* t = std::get_if<TextDraw>(&item); t && KToast::text() && t->text == KToast::text()->text)
                return *t;
        return std::nullopt;
    }

    FakeDevice device;
};

// 2 s of unscaled time are 120 frames of 1/60 s; the removal lands in the frame after the
// 120th at the latest (a delayed call starts at the tween system's next update).
constexpr int kShowFrames = 120;

TEST_F(ToastTest, AToastStaysTwoSecondsOfUnscaledTimeWithTheGameStopped) {
    // With the scale at 0 the game's clock does not advance, so a toast timed by it would never go
    // and FramesUntilGone would return -1.
    engine.SetTimeScale(0);
    KToast::ShowToast("Saved");
    EXPECT_EQ(KToast::ShownText(), "Saved");
    const int gone = FramesUntilGone(kShowFrames + 10);
    EXPECT_GE(gone, kShowFrames);
    EXPECT_LE(gone, kShowFrames + 1);
    EXPECT_EQ(KToast::staticObj(), nullptr);
    EXPECT_EQ(ToastsInScene(), 0);
    EXPECT_EQ(engine.clock.time, 0) << "the game's clock stood still throughout";
}

TEST_F(ToastTest, ANewToastReplacesTheShownOneAndStaysItsOwnTwoSeconds) {
    KToast::ShowToast("first");
    Step(60);  // 1 s
    KToast::ShowToast("second");
    Step();
    EXPECT_EQ(KToast::ShownText(), "second");
    EXPECT_EQ(ToastsInScene(), 1) << "the first toast went when the second came";
    // The fixture's scene draws nothing of its own here, so the three items are all the second
    // toast's and nothing is left of the first.
    EXPECT_EQ(BuildDrawList(engine).items.size(), 3u) << "one frame, one panel, one text on screen";
    // The first one's 2 s are over after 60 more frames; the second stays its own 2 s.
    const int gone = FramesUntilGone(kShowFrames + 10);
    // The frame stepped before the checks above belongs to the second toast's time, hence the + 1.
    // Had the first toast's timer taken it down, gone would be about 60 instead of 119 or 120.
    EXPECT_GE(gone + 1, kShowFrames);
    EXPECT_LE(gone + 1, kShowFrames + 1);
}

TEST_F(ToastTest, AToastGoesWithItsScene) {
    engine.RegisterScene("next", [] {});
    KToast::ShowToast("Saved");
    Step(30);
    engine.LoadScene("next");
    // Checked without a step: the toast has to be gone as soon as LoadScene returns.
    EXPECT_FALSE(KToast::ShownText());
    KToast::ShowToast("Image saved");  // in the new scene, with its own 2 s
    // The old toast had 90 of its 120 frames left. If its timer lived on, the new toast would go
    // after about 90 frames and miss the lower bound.
    const int gone = FramesUntilGone(kShowFrames + 10);
    EXPECT_GE(gone, kShowFrames);
    EXPECT_LE(gone, kShowFrames + 1);
}

TEST_F(ToastTest, ShowPicksTheRussianTextOnlyWhenGivenOneOnARussianDevice) {
    struct Case {
        const char* locale;
        const char* en;
        const char* ru;
        const char* shown;
    };
    const std::vector<Case> cases{
        {"ru_RU", "Saved", "Сохранено", "Сохранено"},
        {"ru_RU", "Saved", "", "Saved"},
        {"de_DE", "Saved", "Сохранено", "Saved"},
        {"en_US", "Saved", "", "Saved"},
        {"en_US", "", "", ""},  // an empty box
    };
    // No frame passes between the calls, so each Show replaces the toast before it and its text
    // has to be readable at once.
    for (const Case& c : cases) {
        device.systemLocales = {c.locale};
        KToast::Show(c.en, c.ru);
        EXPECT_EQ(KToast::ShownText(), c.shown) << c.locale << " " << c.en << "/" << c.ru;
    }
}

TEST_F(ToastTest, TheBoxSitsLowInTheMiddleAndLetsTouchesThrough) {
    // On a canvas 1920 high the toast's band, 15 % to 21 %, runs from 288 to 403, so the button's
    // centre lies right under the box.
    KButton* below = MakeButton("under_toast", {540, 346});  // 18 % of the height, in the band
    KToast::ShowToast("Saved");
    Step();
    GameObject* root = KToast::staticObj();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->ChildCount(), 1u);
    GameObject* frame = root->Child(0);
    const Rect screen = RectTransform::WorldRect(*root);
    const Rect box = RectTransform::WorldRect(*frame);
    EXPECT_NEAR(box.x, screen.x + 0.2f * screen.width, 0.01f);
    EXPECT_NEAR(box.XMax(), screen.x + 0.8f * screen.width, 0.01f);
    EXPECT_NEAR(box.y, screen.y + 0.15f * screen.height, 0.01f);
    EXPECT_NEAR(box.YMax(), screen.y + 0.21f * screen.height, 0.01f);

    // The order of the children counts: the label comes after the panel and so is drawn over it.
    ASSERT_EQ(frame->ChildCount(), 2u);
    GameObject* panel = frame->Child(0);
    GameObject* label = frame->Child(1);
    const Rect inner = RectTransform::WorldRect(*panel);
    // The panel is 2 units smaller at the edges, which leaves the frame's translucent black
    // showing as a thin rim. The text keeps 5 units at the sides and 2 at the bottom.
    EXPECT_NEAR(inner.x - box.x, 2, 0.01f);
    EXPECT_NEAR(box.YMax() - inner.YMax(), 2, 0.01f);
    const Rect textRect = RectTransform::WorldRect(*label);
    EXPECT_NEAR(textRect.x - box.x, 5, 0.01f);
    EXPECT_NEAR(box.XMax() - textRect.XMax(), 5, 0.01f);
    EXPECT_NEAR(textRect.y - box.y, 2, 0.01f);

    EXPECT_EQ(frame->GetComponent<Image>()->color, (Color{0, 0, 0, 0.2f}));
    EXPECT_EQ(panel->GetComponent<Image>()->color, (Color{0.3f, 0.3f, 0.3f, 1}));
    const Text* text = label->GetComponent<Text>();
    EXPECT_EQ(text->color, Color::White());
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);

    // Tapped while the toast still covers the button, so a single click in the list means the
    // touch went through the box.
    Tap(*below->gameObject());
    EXPECT_EQ(TakeClicks(), (std::vector<KButton::Click>{{"under_toast", 0}})) << "the toast takes no touch";
}

// Characters half the size wide, lines 1.25 sizes apart.
class HalfWidthMetrics : public FontMetrics {
public:
    bool Available() const override { return true; }
    bool HasBold() const override { return false; }
    int Width(std::string_view s, int size, bool) override {
        int chars = 0;
        // Counts UTF-8 characters, not bytes, by skipping continuation bytes (those of the form
        // 10xxxxxx). "Сохранено" is 18 bytes but 9 characters, so at size 10 it is 45 wide.
        for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
        return chars * size / 2;
    }
    int LineSkip(int size) override { return size * 5 / 4; }
    int Height(int size) override { return size; }
};

TEST_F(ToastTest, LongTextsShrinkToFitDownToSizeEight) {
    HalfWidthMetrics metrics;
    KToast::ShowToast("Saved");
    std::optional<TextDraw> shortText = ToastTextDraw();
    ASSERT_TRUE(shortText);
    EXPECT_TRUE(shortText->bestFit);
    const int shortSize = TextLayout::Layout(*shortText, metrics).fontSize;

    // Even at size 8, where a character is 4 wide, each of the two words is 12000 units long, so
    // no size in the range makes the text fit.
    KToast::ShowToast(std::string(3000, 'x') + " " + std::string(3000, 'y'));
    std::optional<TextDraw> longText = ToastTextDraw();
    ASSERT_TRUE(longText);
    const int longSize = TextLayout::Layout(*longText, metrics).fontSize;

    // The layout reports its size in screen pixels while the limits 8 and 50 are in canvas units,
    // so they are scaled and cut to whole numbers. At a scale of 0.5 they would be 4 and 25.
    const float scale = BuildDrawList(engine).canvasScale;
    EXPECT_EQ(shortSize, static_cast<int>(50 * scale)) << "a short text takes the largest size";
    EXPECT_EQ(longSize, static_cast<int>(8 * scale)) << "a text too long for any size takes the smallest";
}

}  // namespace
