// The loading cover on a tiny pair of scenes: the splash lasts its bar, and a background
// load switches at the first frame in which the load has reached 0.9 and the bar is full,
// whichever comes last; both stand still while game time does.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/LoadScreen.h"

namespace {

// The root is switched off last, so a test starts with a cover that is built and wired but
// inactive. LoadScreen::Inst has to find it in that state, and Load has to bring it up.
void BuildFrom() {
    GameObject* root = RectTransform::Create("Cover", nullptr);
    root->AddComponent<Canvas>();
    auto* cover = root->AddComponent<LoadScreen>();
    GameObject* bar = RectTransform::Create("Bar", root);
    auto* img = bar->AddComponent<Image>();
    img->type = ImageType::Filled;
    cover->loadProgressImage = img;
    root->SetActive(false);
}

// Both scenes are registered before one is loaded by name, and the step after LoadScene makes
// "From" the active scene by the time a test starts.
struct Fixture {
    explicit Fixture(int loadFrames) : engine(EngineOptions{1, loadFrames}) {
        engine.RegisterScene("From", BuildFrom);
        engine.RegisterScene("To", [] { GameObject::Create("Arrived", nullptr); });
        engine.LoadScene("From");
        engine.Step(1.0 / 60);
    }
    std::string Scene() const { return engine.ActiveScene()->Name(); }
    Engine engine;
};

TEST(LoadScreen, TheSplashShowsTheCoverUntilTheBarIsFullThenHidesItThatFrame) {
    Fixture f(10);
    LoadScreen* cover = LoadScreen::Inst();
    ASSERT_NE(cover, nullptr) << "found while its object is inactive";
    cover->Load("", 3);
    EXPECT_TRUE(cover->Shown());
    EXPECT_EQ(cover->Bar(), 0);
    int frames = 0;
    float before = 0;
    // The bar is read before each step, so after the loop it holds the value from one frame before
    // the cover hid. Below 1 there and exactly 1 afterwards means filling and hiding fell in the
    // same frame. The limit of 1000 ends the loop if the cover never hides.
    while (cover->Shown() && frames < 1000) {
        before = cover->Bar();
        f.engine.Step(1.0 / 60);
        ++frames;
    }
    EXPECT_NEAR(frames, 180, 1);
    EXPECT_LT(before, 1.0f);
    EXPECT_EQ(cover->Bar(), 1.0f);
    EXPECT_TRUE(cover->isCanLoad);
    EXPECT_EQ(f.Scene(), "From") << "a splash loads nothing";
}

// bar seconds, frames the load takes to reach 0.9, the frame the new scene arrives (±1 for
// the tween's first update).
TEST(LoadScreen, TheSceneSwitchesWhenBothTheLoadAndTheBarAreDone) {
    struct Case {
        float bar;
        int loadFrames;
        int switchFrame;
    };
    // The expected frame is the larger of the bar's seconds times 60 and the load's frames: 3 s is
    // 180 against 10, so 180; 1 s is 60 against 300, so 300.
    for (const Case& c : {Case{3, 10, 180}, Case{1, 300, 300}, Case{3, 300, 300}, Case{5, 60, 300}}) {
        SCOPED_TRACE(std::to_string(c.bar) + " s bar, load of " + std::to_string(c.loadFrames) + " frames");
        Fixture f(c.loadFrames);
        LoadScreen* cover = LoadScreen::Inst();
        cover->Load("To", c.bar);
        int frames = 0;
        while (f.Scene() == "From" && frames < 1000) {
            f.engine.Step(1.0 / 60);
            ++frames;
        }
        EXPECT_EQ(f.Scene(), "To");
        EXPECT_NEAR(frames, c.switchFrame, 1);
    }
}

TEST(LoadScreen, WhileTimeStandsStillTheBarAndTheLoadWait) {
    Fixture f(10);
    LoadScreen* cover = LoadScreen::Inst();
    cover->Load("To", 1);
    f.engine.Step(1.0 / 60);
    f.engine.SetTimeScale(0);
    const float bar = cover->Bar();
    // These 600 frames would be ten seconds of running time, ten times what the bar needs.
    for (int i = 0; i < 600; ++i) f.engine.Step(1.0 / 60);
    EXPECT_EQ(f.Scene(), "From") << "the load is done, the bar is not";
    EXPECT_EQ(cover->Bar(), bar);
    f.engine.SetTimeScale(1);
    // A bar of 1 s takes 60 frames and one has passed already, so 70 leaves some slack.
    for (int i = 0; i < 70 && f.Scene() == "From"; ++i) f.engine.Step(1.0 / 60);
    EXPECT_EQ(f.Scene(), "To");
}

TEST(LoadScreen, AnUnknownSceneTakesTheCoverAwayAndSaysSo) {
    Fixture f(10);
    LoadScreen* cover = LoadScreen::Inst();
    LogCapture log;
    cover->Load("Nowhere", 0.5f);
    // Sixty frames are one second, twice the bar's 0.5 s, so the cover is checked well after the
    // bar's time is up.
    for (int i = 0; i < 60; ++i) f.engine.Step(1.0 / 60);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene \"Nowhere\""));
    EXPECT_EQ(f.Scene(), "From");
    EXPECT_FALSE(cover->Shown()) << "the player is not left behind a cover that never goes";
}

}  // namespace
