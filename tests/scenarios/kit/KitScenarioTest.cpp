// The Kit page headless, through the pointer path: the pool's buttons hand copies out and
// take them back with the counts on the page following, the idle clean-up takes the free
// copies after their 20 s, the burst plays again on its button, the frame-rate section
// measures, and a Russian run speaks Russian.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/device/fake/FakeDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/Host.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/KitScene.h"
#include "screens/KitPage.h"
#include "services/KPool.h"
#include "uikit/KAnimator.h"
#include "support/TapButton.h"
#include "uikit/KButton.h"
#include "uikit/Kfps.h"

namespace {

class KitPage {
public:
    explicit KitPage(const char* lang = "en") : engine(EngineOptions{5}) {
        device.SetLanguageOverride(lang);
        Host::Get().device = &device;
        engine.SetEventSource(&input);
        engine.RegisterScene("Kit", scenes::BuildKitScene);
        engine.LoadScene("Kit");
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0 / 60);
    }
    void StepSeconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
    // A finger down on the button's centre and up again the next frame.
    void Tap(const std::string& action) {
        if (testsupport::TapButton(input, action)) Step(2);
    }
    const Pool& Tiles() const {
        for (auto& p : KPool::poolList())
            if (p->name == scenes::KitLayout::kPoolName) return *p;
        throw std::runtime_error("no pool");
    }
    std::string TextOf(const char* objectName) const {
        for (Text* t : engine.FindAll<Text>())
            if (t->gameObject()->name == objectName) return t->text;
        return "<no " + std::string(objectName) + ">";
    }
    // The numbers on the copies in use, left to right.
    std::vector<std::string> Row() const {
        std::vector<std::pair<float, std::string>> shown;
        for (Text* t : engine.FindAll<Text>())
            if (t->gameObject()->name == "Number" && t->gameObject()->activeInHierarchy())
                shown.emplace_back(RectTransform::ScreenCenter(*t->gameObject()).x, t->text);
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> out;
        for (auto& s : shown) out.push_back(s.second);
        return out;
    }

    FakeDevice device;
    Engine engine;
    ScriptedEventSource input;
};

using Row = std::vector<std::string>;

TEST(KitScenario, TakeAndGiveBackHandOutAndRecycleCopiesWithTheCountsFollowing) {
    KitPage page;
    EXPECT_EQ(page.Tiles().Count(), 0u);
    EXPECT_EQ(page.TextOf("Counts"), "0 copies · 0 in use");

    page.Tap(KitPoolPanel::kTakeAction);
    page.Tap(KitPoolPanel::kTakeAction);
    page.Tap(KitPoolPanel::kTakeAction);
    EXPECT_EQ(page.Row(), (Row{"1", "2", "3"}));
    EXPECT_EQ(page.TextOf("Counts"), "3 copies · 3 in use");

    page.Tap(KitPoolPanel::kGiveBackAction);
    page.Tap(KitPoolPanel::kGiveBackAction);
    EXPECT_EQ(page.Row(), (Row{"1"}));
    EXPECT_EQ(page.TextOf("Counts"), "3 copies · 1 in use") << "given back, not destroyed";

    // The free copies are handed out again before any new one is made: the last one given
    // back first (it is the first free child), each moved to the end of the row.
    page.Tap(KitPoolPanel::kTakeAction);
    EXPECT_EQ(page.Row(), (Row{"1", "2"}));
    page.Tap(KitPoolPanel::kTakeAction);
    page.Tap(KitPoolPanel::kTakeAction);
    EXPECT_EQ(page.Row(), (Row{"1", "2", "3", "4"})) << "only the fourth is new";
    EXPECT_EQ(page.TextOf("Counts"), "4 copies · 4 in use");
}

TEST(KitScenario, TheIdleCleanUpTakesTheFreeCopiesAfterTheirTwentySeconds) {
    KitPage page;
    for (int i = 0; i < 3; ++i) page.Tap(KitPoolPanel::kTakeAction);
    page.Tap(KitPoolPanel::kGiveBackAction);
    page.Tap(KitPoolPanel::kGiveBackAction);
    EXPECT_NE(page.TextOf("CleanUp").find("cleaned up: 0"), std::string::npos) << page.TextOf("CleanUp");

    // Handed back in the first tenth of a second: 19.9 s idle at the 20 s check, gone at 30 s.
    page.StepSeconds(25);
    EXPECT_EQ(page.TextOf("Counts"), "3 copies · 1 in use");
    EXPECT_NE(page.TextOf("CleanUp").find("Next check in 5 s"), std::string::npos) << page.TextOf("CleanUp");
    page.StepSeconds(6);
    EXPECT_EQ(page.TextOf("Counts"), "1 copy · 1 in use");
    EXPECT_NE(page.TextOf("CleanUp").find("cleaned up: 2"), std::string::npos) << page.TextOf("CleanUp");
    EXPECT_EQ(page.Row(), (Row{"1"})) << "the copy in use stays";

    page.Tap(KitPoolPanel::kTakeAction);
    EXPECT_EQ(page.Row(), (Row{"1", "4"})) << "a copy made anew gets the next number";
}

TEST(KitScenario, TheBurstFadesAfterTwoPassesAndPlaysAgainOnItsButton) {
    KitPage page;
    GameObject* burst = nullptr;
    for (KAnimator* a : page.engine.FindAll<KAnimator>())
        if (a->loopCount == 2) burst = a->gameObject();
    ASSERT_NE(burst, nullptr);
    page.StepSeconds(2);  // two passes of five 0.12 s frames and the fade
    EXPECT_FALSE(burst->activeSelf());
    page.Tap(KitAnimationPanel::kReplayAction);
    EXPECT_TRUE(burst->activeSelf());
    page.StepSeconds(0.5);
    EXPECT_TRUE(burst->activeSelf()) << "playing its passes again";
    page.StepSeconds(1.5);
    EXPECT_FALSE(burst->activeSelf());

    // The spinner loops on, its passes counted from the event its first frame sends.
    const std::string passes = page.TextOf("Passes");
    EXPECT_EQ(passes.rfind("pass ", 0), 0u) << passes;
    EXPECT_GE(std::stoi(passes.substr(5)), 2);
    EXPECT_EQ(page.TextOf("Fps"), "60");
}

// Every card lies on the screen, also when the sections outgrow it (as the three that are
// still to come will add): the page then shrinks as a whole, its cards in order.
TEST(KitScenario, EveryCardStaysOnTheScreenAndATallerPageShrinks) {
    float shownScale = 0;
    for (const int extra : {0, 3}) {
        SCOPED_TRACE(extra);
        std::vector<scenes::KitSection> sections = scenes::KitSections();
        for (int i = 0; i < extra; ++i) sections.push_back({"More", "Ещё", 420, [](GameObject*) {}});
        Engine engine(EngineOptions{5});
        engine.RegisterScene("Page", [&sections] { scenes::BuildKitPage(sections); });
        engine.LoadScene("Page");
        engine.Step(1.0 / 60);
        std::vector<Rect> cards;
        const Scene* scene = engine.ActiveScene();
        ASSERT_NE(scene, nullptr);
        const GameObject* canvas = nullptr;
        for (std::size_t i = 0; i < scene->RootCount(); ++i)
            if (scene->Root(i)->name == "Canvas") canvas = scene->Root(i);
        ASSERT_NE(canvas, nullptr);
        const GameObject* page = nullptr;
        for (std::size_t i = 0; i < canvas->ChildCount(); ++i)
            if (canvas->Child(i)->name == "Page") page = canvas->Child(i);
        ASSERT_NE(page, nullptr);
        for (std::size_t i = 0; i < page->ChildCount(); ++i) cards.push_back(RectTransform::WorldRect(*page->Child(i)));
        ASSERT_EQ(cards.size(), sections.size());
        const Rect screen = RectTransform::WorldRect(*canvas);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(cards[i].x, screen.x);
            EXPECT_GE(cards[i].y, screen.y);
            EXPECT_LE(cards[i].x + cards[i].width, screen.x + screen.width);
            EXPECT_LE(cards[i].y + cards[i].height, screen.y + screen.height - 180) << "below the title";
            if (i > 0) { EXPECT_LT(cards[i].y + cards[i].height, cards[i - 1].y) << "under the one before"; }
        }
        // The six sections of the page already take more than the room; more of them
        // shrink it further.
        EXPECT_LT(page->transform.localScale.x, 1.0f);
        if (extra == 0) shownScale = page->transform.localScale.x;
        if (extra > 0) { EXPECT_LT(page->transform.localScale.x, shownScale); }
    }
}

TEST(KitScenario, ARussianRunSpeaksRussian) {
    KitPage page("ru");
    page.Tap(KitPoolPanel::kTakeAction);
    EXPECT_EQ(page.TextOf("Counts"), "копий: 1 · в деле: 1");
    EXPECT_EQ(page.TextOf("Words"), "Взять");
    EXPECT_EQ(page.TextOf("Passes").rfind("круг ", 0), 0u);
    EXPECT_NE(page.TextOf("CleanUp").find("Проверка через"), std::string::npos);
}
}  // namespace
