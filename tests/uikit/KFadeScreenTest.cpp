/*
 * Follows the striped fade overlay frame by frame, from covering the screen to giving touches
 * back. A transition covers for 45 frames, then reports that it is shown, changes the scene if one
 * was named and publishes the ads event if asked, and uncovers for another 45. The fixture notes
 * each event with its frame number, and tests compare whole lists, so a late, missing or repeated
 * event fails. The frame origin has to be set just before the transition starts. The last test
 * repeats the touch check over the real game board.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitScene.h"
#include "support/BoardGame.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "uikit/KFadeScreen.h"

namespace {
using kittest::KitScene;

// 45 frames of 1/60 s are the 0.75 s of each half of a transition.
constexpr int kHalf = 45;

// Collects both static events with the frame they came in, and offers reads of the overlay's state
// that also work before an overlay exists.
class FadeScreenTest : public KitScene {
protected:
    FadeScreenTest() {
        // Subscribing delivers the current value straight away, so the list starts with an entry
        // that belongs to no transition; tests that compare it clear it first.
        KFadeScreen::isShow().Subscribe([this](const bool& v) { shown.push_back({Frame(), v}); }).Detach();
        KFadeScreen::eventEndShowFadeScreenWithAds()
            .Subscribe([this](const bool& v) {
                ads.push_back({Frame(), v});
            })
            .Detach();
    }
    // Frames stepped since the test started its transition.
    int Frame() const { return static_cast<int>(engine.clock.frameCount - origin); }
    void StartClock() { origin = engine.clock.frameCount; }
    // No raycaster at all counts as not blocking, so the question can be asked before the overlay
    // is first made.
    static bool Blocking() {
        GraphicRaycaster* r = KFadeScreen::raycaster();
        return r != nullptr && r->enabled();
    }
    // A destroyed stripe reads as -1, which no real opacity equals, so a lost image fails the
    // comparison instead of being skipped.
    static std::vector<float> Alphas() {
        std::vector<float> out;
        for (const Ref<Image>& line : KFadeScreen::lineImages()) out.push_back(line ? line->color.a : -1.0f);
        return out;
    }

    struct Seen {
        int frame;
        bool value;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> shown;
    std::vector<Seen> ads;
    uint64_t origin = 0;
};

TEST_F(FadeScreenTest, ATransitionTakesItsTimesOnUnscaledTimeWithTheGameStopped) {
    // Stops game time before the transition starts; it can then finish only if it runs on unscaled
    // time.
    engine.SetTimeScale(0);
    shown.clear();
    StartClock();
    KFadeScreen::Show("", true);
    ASSERT_NE(KFadeScreen::staticObj(), nullptr);
    EXPECT_EQ(KFadeScreen::lineImages().size(), 9u);
    EXPECT_EQ(Alphas(), std::vector<float>(9, 0.0f)) << "the stripes start clear";
    EXPECT_TRUE(Blocking());

    // Indexed by frame number: frames 1 to 91 are filled and entry 0 stays empty, hence 92 places.
    std::vector<std::vector<float>> alphas(2 * kHalf + 2);
    for (int f = 1; f <= 2 * kHalf + 1; ++f) {
        Step();
        alphas[f] = Alphas();
        EXPECT_EQ(Blocking(), f < 2 * kHalf) << "frame " << f;
    }
    // Covered at frame 45, uncovered at frame 90, which is 0.75 s and 1.5 s at 60 frames a second.
    EXPECT_EQ(shown, (std::vector<Seen>{{kHalf, true}, {2 * kHalf, false}}));
    EXPECT_EQ(ads, (std::vector<Seen>{{kHalf, true}}));
    EXPECT_EQ(engine.clock.time, 0) << "the game's clock stood still throughout";

    // Covering: the outer stripes are quickest (0.45 s), the middle one slowest (0.75 s).
    const std::vector<float>& early = alphas[20];
    // At frame 20, 0.33 s in, an outer stripe has used 74% of its 0.45 s and the middle one 44% of
    // its 0.75 s, so the outer one is darker.
    EXPECT_GT(early[0], early[2]);
    EXPECT_GT(early[2], early[4]);
    EXPECT_EQ(early[0], early[8]);
    // 0.45 s are 27 frames, so at frame 28 the outer stripe is done, while at frame 30, 0.5 s in,
    // the stripes near the middle are still on their way.
    EXPECT_EQ(alphas[28][0], 1);
    EXPECT_LT(alphas[30][4], 1);
    EXPECT_LT(alphas[30][3], 1);
    // Uncovering: the reverse; the middle stripe is clear after 0.45 s, the outer ones at 0.75 s.
    const std::vector<float>& late = alphas[kHalf + 20];
    EXPECT_LT(late[4], late[2]);
    EXPECT_LT(late[2], late[0]);
    // 28 frames into the second half, one past the 27 the middle stripe needs.
    EXPECT_EQ(alphas[kHalf + 28][4], 0);
    EXPECT_GT(alphas[kHalf + 30][0], 0);
    EXPECT_EQ(alphas[2 * kHalf + 1], std::vector<float>(9, 0.0f));

    // The overlay: nine equal stripes over the whole window, above the scene's canvases.
    GameObject* overlay = KFadeScreen::staticObj();
    auto* canvasOf = overlay->GetComponent<Canvas>();
    ASSERT_NE(canvasOf, nullptr);
    EXPECT_EQ(canvasOf->sortingOrder, 5);
    const Rect first = RectTransform::WorldRect(*KFadeScreen::lineImages()[0]->gameObject());
    const Rect last = RectTransform::WorldRect(*KFadeScreen::lineImages()[8]->gameObject());
    const Vector2 window = CanvasScaler::CanvasSize();
    EXPECT_NEAR(first.width, window.x / 9, 0.01);
    EXPECT_NEAR(first.height, window.y, 0.01);
    EXPECT_NEAR(first.x, 0, 0.01);
    EXPECT_NEAR(last.x + last.width, window.x, 0.01);
    // Living in the persistent scene is what lets the overlay outlast the scene change it covers.
    EXPECT_EQ(overlay->GetScene(), engine.PersistentScene());
    EXPECT_EQ(KFadeScreen::lineImages()[3]->color.r, 0.1f);
}

TEST_F(FadeScreenTest, TouchesAreSwallowedFromShowUntilTheScreenIsUncovered) {
    KButton* button = MakeButton("restart", {540, 960});
    Step();
    const Vector2 p = ScreenOf(*button->gameObject());
    Tap(*button->gameObject());
    ASSERT_EQ(TakeClicks().size(), 1u) << "the button works before";

    engine.SetTimeScale(0);
    StartClock();
    KFadeScreen::Show("", true);
    // Each tap: the finger down in one frame, up in the next.
    const std::vector<int> swallowed = {1, 30, 44, 45, 70, 88, 89};
    int next = 0;
    for (int f = 1; f <= 2 * kHalf + 3; ++f) {
        if (next < static_cast<int>(swallowed.size()) && f == swallowed[next]) {
            input.PointerDown(p);
            input.PointerUp(p, 0, 1);
            ++next;
        } else if (f == 2 * kHalf + 1) {
            // Pressed in frame 91 and released in 92; the loop runs on to 93 so that the click has
            // time to arrive.
            input.PointerDown(p);
            input.PointerUp(p, 0, 1);
        }
        Step();
        // Draining stops after frame 90, so the click of the last tap is still there for the check
        // after the loop.
        if (f <= 2 * kHalf) { EXPECT_TRUE(TakeClicks().empty()) << "a tap got through at frame " << f; }
    }
    EXPECT_EQ(TakeClicks(), (std::vector<KButton::Click>{{"restart", 0}})) << "uncovered, taps pass again";
}

TEST_F(FadeScreenTest, HideBeforeAnyShowMakesTheOverlayOpaqueAndFadesItOut) {
    StartClock();
    shown.clear();
    // With no overlay yet, one is made fully opaque and only the uncovering half runs: 45 frames,
    // with touches held until the last of them.
    KFadeScreen::Hide();
    ASSERT_NE(KFadeScreen::staticObj(), nullptr);
    EXPECT_EQ(Alphas(), std::vector<float>(9, 1.0f));
    EXPECT_TRUE(Blocking()) << "an opaque screen takes the touches";
    Step(kHalf - 1);
    EXPECT_TRUE(Blocking());
    Step();
    EXPECT_FALSE(Blocking());
    EXPECT_EQ(Alphas(), std::vector<float>(9, 0.0f));
    EXPECT_TRUE(shown.empty()) << "isShow stays false and tells nobody";
    EXPECT_TRUE(ads.empty());
}

TEST_F(FadeScreenTest, TheOverlaySurvivesSceneChangesAndIsReused) {
    auto build = [this] {
        canvas = RectTransform::Create("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        MakeButton("play", {540, 960});
    };
    engine.RegisterScene("Menu", build);
    engine.RegisterScene("Game", build);
    engine.LoadScene("Menu");
    Step();

    StartClock();
    KFadeScreen::Show("Game", false);
    const Ref<GameObject> overlay = KFadeScreen::staticObj();
    // One frame short of covered, so the old scene must still be there; the next step brings the
    // change.
    Step(kHalf - 1);
    EXPECT_EQ(engine.ActiveScene()->Name(), "Menu") << "the scene changes under the cover";
    Step();
    EXPECT_EQ(engine.ActiveScene()->Name(), "Game");
    Step(kHalf);
    EXPECT_TRUE(ads.empty()) << "not asked to publish";
    EXPECT_FALSE(KFadeScreen::isShow().Value());

    engine.LoadScene("Menu");
    // Taken after the overlay was made, so the same number later means that the second transition
    // added no root object.
    const std::size_t persistent = engine.PersistentScene()->RootCount();
    StartClock();
    shown.clear();
    // An empty name runs the whole transition and stays in the current scene.
    KFadeScreen::Show("", true);
    EXPECT_TRUE(overlay);
    EXPECT_EQ(KFadeScreen::staticObj(), overlay.Get());
    EXPECT_EQ(overlay->ChildCount(), 9u);
    EXPECT_EQ(engine.PersistentScene()->RootCount(), persistent) << "no second overlay";
    Step(2 * kHalf);
    EXPECT_EQ(shown, (std::vector<Seen>{{kHalf, true}, {2 * kHalf, false}}));
    EXPECT_EQ(ads, (std::vector<Seen>{{kHalf, true}}));
    EXPECT_EQ(engine.ActiveScene()->Name(), "Menu");

    LogCapture logs;
    // An unknown scene is logged as an error, but the uncovering still has to run, or the overlay
    // would go on swallowing touches.
    KFadeScreen::Show("NoSuchScene", false);
    Step(2 * kHalf);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "NoSuchScene"));
    EXPECT_EQ(engine.ActiveScene()->Name(), "Menu");
    EXPECT_FALSE(Blocking());
}

// The new call starts both halves over at frame 30, so covered falls on 75 and uncovered on 120.
// The first call's own moments at 45 and 90 must not show up.
TEST_F(FadeScreenTest, ASecondShowDuringATransitionReplacesTheFirst) {
    engine.SetTimeScale(0);
    StartClock();
    shown.clear();
    KFadeScreen::Show("", true);
    Step(30);
    KFadeScreen::Show("", true);  // a second restart while the first one still covers
    const int start = 30;
    // The opacities the first call had reached. Comparing frame 31 with them shows that the
    // stripes go on from there and do not jump back to clear.
    std::vector<float> before = Alphas();
    for (int f = start + 1; f <= start + 2 * kHalf + 1; ++f) {
        Step();
        const std::vector<float> now = Alphas();
        EXPECT_EQ(Blocking(), f < start + 2 * kHalf) << "frame " << f;
        // Covering, the stripes only darken; once covered, they only clear.
        if (f < start + kHalf) {
            for (std::size_t i = 0; i < now.size(); ++i) {
                EXPECT_GE(now[i], before[i]) << "stripe " << i << ", frame " << f;
            }
        }
        // Frame 75 is in neither check, since covering ends there and uncovering begins.
        if (f > start + kHalf) {
            for (std::size_t i = 0; i < now.size(); ++i) {
                EXPECT_LE(now[i], before[i]) << "stripe " << i << ", frame " << f;
            }
        }
        before = now;
    }
    EXPECT_EQ(shown, (std::vector<Seen>{{start + kHalf, true}, {start + 2 * kHalf, false}}));
    EXPECT_EQ(ads, (std::vector<Seen>{{start + kHalf, true}})) << "one covered moment";
}

TEST_F(FadeScreenTest, AHideDuringShowEndsTheShowWithoutItsCoveredMoment) {
    StartClock();
    shown.clear();
    KFadeScreen::Show("", true);
    Step(18);
    KFadeScreen::Hide();
    // The hide takes its own full half from the call, so touches come back at frame 63, 18 + 45.
    Step(kHalf - 1);
    EXPECT_TRUE(Blocking());
    Step();
    EXPECT_FALSE(Blocking());
    // Runs on well past frames 45 and 90, where the abandoned show would have reported covered and
    // uncovered.
    Step(2 * kHalf);
    EXPECT_TRUE(shown.empty()) << "never covered";
    EXPECT_TRUE(ads.empty());
    EXPECT_FALSE(Blocking());
    EXPECT_EQ(Alphas(), std::vector<float>(9, 0.0f));
}
}  // namespace

// The whole game: the fade screen over the real Game scene, the board drawn on through the
// pointer path.
namespace {
TEST(FadeScreenOverTheGame, TheBoardTakesNoTraceWhileTheScreenFadesAndOneRightAfter) {
    boardtest::BoardGame game;
    KFadeScreen::Show("", true);
    game.Press(2, 2);
    game.SlideTo(3, 2);
    game.SlideTo(4, 2);
    EXPECT_TRUE(game.Markers().empty()) << "the overlay lies over the board";
    // The stripes are drawn last, over the HUD's canvas too.
    std::vector<GraphicEntry> drawn;
    UiSystem::Get().CollectGraphics(drawn);
    // Stops the test unless something besides the stripes is drawn; it also keeps the unsigned
    // subtraction below from wrapping round.
    ASSERT_GT(drawn.size(), 9u);
    for (std::size_t i = drawn.size() - 9; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i].graphic->gameObject()->Parent(), KFadeScreen::staticObj()) << "graphic " << i;
    // Lifts the finger while the overlay is still up, so that the trace after the transition
    // begins with a fresh press.
    game.Release();
    game.Step(2 * kHalf);
    EXPECT_FALSE(KFadeScreen::isShow().Value());
    game.Press(2, 2);
    game.SlideTo(3, 2);
    EXPECT_EQ(game.Markers().size(), 2u) << "uncovered, the board takes the trace";
    game.Release();
}
}  // namespace
