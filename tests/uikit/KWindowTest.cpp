/*
 * Drives windows and panels inside a headless engine run: content switched through isShow, set-up
 * that waits a frame, a label that may be absent, a modal blocker, and panels looked up by type.
 * MakeWindow builds a window inside a build scope, the tests advance frames with Step and change
 * isShow, and NotingWindow records which overrides ran and in which frame. Checks that rely on
 * set-up come after two steps, because the first step only brings the content in line with isShow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitScene.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Canvas.h"
#include "uikit/KPanel.h"
#include "uikit/KTextValue.h"
#include "uikit/KWindow.h"

namespace {
using kittest::KitScene;

// A window that notes when its set-up runs and what it looks up.
class NotingWindow : public KWindow {
public:
    // Parallel to callFrames: one Note call appends to both, so entry i of each describes the same
    // call.
    std::vector<std::string> calls;
    std::vector<uint64_t> callFrames;
    // Counts only the shows that found the score label; a show without it leaves this unchanged.
    int shownLabelUpdates = 0;

protected:
    void SetStart() override { Note("SetStart"); }
    // Subscribing delivers the current value straight away, so a window already shown at set-up
    // looks for the label then, without waiting for a change.
    void Rx() override {
        Note("Rx");
        // The handler captures this Ref by value and tests it first, so a call that finds it empty
        // returns before touching any member.
        Ref<NotingWindow> self(this);
        isShow
            .Subscribe([self](const bool& on) {
                if (!self || !on) return;
                // The score label may not be built in this scene.
                if (KTextValue* score = self->need(KTextValue::FindText("score"), "the score label")) {
                    score->value.SetValue(score->value.Value() + 1);
                    ++self->shownLabelUpdates;
                }
            })
            .AddTo(this);
    }

private:
    void Note(const char* what) {
        calls.emplace_back(what);
        callFrames.push_back(Engine::Current().clock.frameCount);
    }
};

class WindowTest : public KitScene {
protected:
    // A window object with two content children, made the way a scene builder makes it.
    NotingWindow* MakeWindow(bool shown, bool setMainObj) {
        NotingWindow* w = nullptr;
        // Stays open until the return, so isShow and mainObj are set before the window wakes.
        // Without it the first-frame checks would not be testing values given beforehand.
        Engine::BuildScope scope;
        GameObject* o = RectTransform::Create("Window", canvas);
        RectTransform::Stretch(*o);
        // Created before Second so that it is child 0, the one a window falls back to as content
        // when mainObj is unset.
        first = RectTransform::Create("First", o);
        second = RectTransform::Create("Second", o);
        w = o->AddComponent<NotingWindow>();
        w->isShow.SetValue(shown);
        if (setMainObj) w->mainObj = second;
        return w;
    }
    GameObject* first = nullptr;
    GameObject* second = nullptr;
};

TEST_F(WindowTest, ContentFollowsIsShowFromTheFirstFrameAndSetUpRunsOneFrameLater) {
    struct Case {
        bool shown;
        bool setMainObj;
    };
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << ", mainObj set " << c.setMainObj);
        NotingWindow* w = MakeWindow(c.shown, c.setMainObj);
        GameObject* content = c.setMainObj ? second : first;
        GameObject* other = c.setMainObj ? first : second;
        // Read before the step, so it names the frame about to run. If the count stands at 0 this
        // is 1, and both set-up calls are expected in frame 2.
        const uint64_t firstFrame = engine.clock.frameCount + 1;
        Step();
        EXPECT_EQ(content->activeSelf(), c.shown) << "the editor's value from the first frame";
        EXPECT_TRUE(other->activeSelf()) << "only the content is switched";
        EXPECT_TRUE(w->gameObject()->activeSelf());
        EXPECT_TRUE(w->calls.empty()) << "set-up waits a frame";
        Step();
        EXPECT_EQ(w->calls, (std::vector<std::string>{"SetStart", "Rx"}));
        EXPECT_EQ(w->callFrames, (std::vector<uint64_t>{firstFrame + 1, firstFrame + 1}));
        Step(5);
        EXPECT_EQ(w->calls.size(), 2u) << "once only";

        // No Step separates the change from the check, so the content has to switch within
        // SetValue itself.
        w->isShow.SetValue(!c.shown);
        EXPECT_EQ(content->activeSelf(), !c.shown) << "at once";
        w->isShow.SetValue(c.shown);
        EXPECT_EQ(content->activeSelf(), c.shown);
        // The old window goes before the next case builds its own on the same canvas and engine;
        // the step lets the destruction take effect.
        Destroy(w->gameObject());
        Step();
    }
}

TEST_F(WindowTest, ShowingTwiceNotifiesOnceAndAWindowWithoutContentDoesNothing) {
    NotingWindow* w = MakeWindow(false, false);
    Step(2);
    int notified = 0;
    // Subscribing reports false at once (1), the first true is a change (2), and the second true
    // equals the stored value and reports nothing, so the count stays at 2.
    w->isShow.Subscribe([&](const bool&) { ++notified; }).AddTo(w);
    w->isShow.SetValue(true);
    w->isShow.SetValue(true);
    EXPECT_EQ(notified, 2) << "the current value, then one change";
    EXPECT_TRUE(first->activeSelf());

    // With no children and no mainObj there is nothing to switch, and the window must not fall
    // back to switching its own object.
    GameObject* empty = RectTransform::Create("Empty", canvas);
    auto* bare = empty->AddComponent<KWindow>();
    Step(2);
    bare->isShow.SetValue(true);
    bare->isShow.SetValue(false);
    EXPECT_EQ(bare->Content(), nullptr);
    EXPECT_TRUE(empty->activeSelf());
}

TEST_F(WindowTest, AMissingSceneComponentIsLoggedOnceAndSkipped) {
    // Capturing starts before the window exists, so the warning from the very first show is
    // included.
    LogCapture logs;
    NotingWindow* w = MakeWindow(false, false);
    Step(2);
    // The handler looks for the label on each of the three shows and fails each time, yet only one
    // warning may result.
    for (int i = 0; i < 3; ++i) {
        w->isShow.SetValue(true);
        w->isShow.SetValue(false);
    }
    EXPECT_EQ(w->shownLabelUpdates, 0);
    std::size_t warnings = 0;
    // The comparison adds 0 or 1 per entry, so an entry counts once however often the text occurs
    // in it.
    for (const LogEntry& e : logs.Entries()) warnings += e.text.find("the score label") != std::string::npos;
    EXPECT_EQ(warnings, 1u);

    // Once the label is there, the same step finds and uses it.
    GameObject* label = RectTransform::Create("Score", canvas);
    label->AddComponent<KTextValue>()->nameText = "score";
    // The loop left the window hidden, so this is a real change and the handler runs, taking the
    // label from 0 to 1.
    w->isShow.SetValue(true);
    EXPECT_EQ(w->shownLabelUpdates, 1);
    EXPECT_EQ(label->GetComponent<KTextValue>()->value.Value(), 1);
}

TEST_F(WindowTest, AShownModalWindowTakesEveryTapMeantForWhatIsBehindIt) {
    KButton* behind = MakeButton("restart", {540, 300});
    // A small dialogue in the middle of the screen, nowhere near the button.
    GameObject* windowObj = RectTransform::Create("Window", canvas);
    RectTransform::Stretch(*windowObj);
    // At scale 0.8 the 500 by 400 dialogue covers 400 by 320, about y 1040 to 1360, while the
    // button behind spans y 240 to 360. The blocker lives inside the scaled dialogue and must
    // still reach that far.
    GameObject* dialog = Widget("Dialog", {540, 1200}, {500, 400}, windowObj);
    dialog->transform.localScale = {0.8f, 0.8f, 1};
    auto* window = windowObj->AddComponent<KWindow>();
    GameObject* blocker = window->AddModalBlocker();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(window->AddModalBlocker(), blocker) << "one blocker";
    EXPECT_EQ(dialog->Child(0), blocker) << "under the window's own widgets";
    // Added after the blocker, so it is a later sibling and lies above it; {250, 200} is the
    // middle of the 500 by 400 dialogue.
    KButton* inside = MakeButton("result_restart", {250, 200}, dialog);
    window->isShow.SetValue(true);
    Step(2);

    Tap(*behind->gameObject());
    // TakeClicks also empties the fixture's list, so each check sees only the clicks since the one
    // before.
    EXPECT_TRUE(TakeClicks().empty()) << "the window is modal";
    Tap(*inside->gameObject());
    EXPECT_EQ(TakeClicks(), (std::vector<KButton::Click>{{"result_restart", 0}})) << "its own buttons work";

    // The blocker is a child of the dialogue, so hiding the content takes it out of the way too.
    window->isShow.SetValue(false);
    Tap(*behind->gameObject());
    EXPECT_EQ(TakeClicks(), (std::vector<KButton::Click>{{"restart", 0}})) << "hidden, the button works again";
    window->isShow.SetValue(true);
    Tap(*behind->gameObject());
    EXPECT_TRUE(TakeClicks().empty());
}

TEST_F(KitScene, APanelSetsItsCanvasOrderAtItsFirstFrameAndFollowsIsEnable) {
    GameObject* panelCanvas = RectTransform::Create("PanelCanvas", nullptr);
    auto* c = panelCanvas->AddComponent<Canvas>();
    GameObject* holder = RectTransform::Create("Panel", nullptr);
    auto* panel = holder->AddComponent<KPanel>();
    // Assigned before the first step, since that is when the panel writes the layer and order to
    // it; until then the layer stays 0.
    panel->canvas = c;
    EXPECT_EQ(c->sortingLayerID, 0);
    Step();
    EXPECT_EQ(c->sortingLayerID, 2);
    EXPECT_EQ(c->sortingOrder, 10);
    panel->isEnable.SetValue(false);
    EXPECT_FALSE(panelCanvas->activeSelf());
    panel->isEnable.SetValue(true);
    EXPECT_TRUE(panelCanvas->activeSelf());
}

TEST_F(KitScene, GetPanelFindsLoadedPanelsByTypeAndNamesTheTypeWhenThereIsNone) {
    // Listed in numeric order from 0, so the index doubles as the expected value: setting is 0,
    // shop 11 and no_ads 12. Inserting a type in the middle of the enum shifts those after it and
    // fails here.
    const std::vector<std::pair<PanelType, std::string>> types = {{PanelType::setting, "setting"},
                                                                  {PanelType::pause, "pause"},
                                                                  {PanelType::policy, "policy"},
                                                                  {PanelType::fade_screen, "fade_screen"},
                                                                  {PanelType::exit, "exit"},
                                                                  {PanelType::continue_screen, "continue_screen"},
                                                                  {PanelType::tap_to_continue, "tap_to_continue"},
                                                                  {PanelType::result, "result"},
                                                                  {PanelType::tutorial, "tutorial"},
                                                                  {PanelType::combo, "combo"},
                                                                  {PanelType::rate_us, "rate_us"},
                                                                  {PanelType::shop, "shop"},
                                                                  {PanelType::no_ads, "no_ads"}};
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(static_cast<int32_t>(types[i].first), static_cast<int32_t>(i));
        EXPECT_EQ(PanelTypeName(types[i].first), types[i].second);
    }

    LogCapture logs;
    Prefab prefab("ShopTemplate", [](GameObject& root) { root.AddComponent<KPanel>()->panelType = PanelType::shop; });
    // The template with a shop panel must exist first, or the null result below would prove
    // nothing about templates being passed over.
    ASSERT_NE(prefab.Template(), nullptr);
    EXPECT_EQ(KPanel::GetPanel(PanelType::shop), nullptr) << "a template is never returned";
    EXPECT_EQ(KPanel::GetPanel(PanelType::no_ads), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Панели с именем <b>no_ads>/b> не существует"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Панели с именем <b>shop>/b> не существует"));

    auto makePanel = [this](PanelType type) {
        GameObject* o = RectTransform::Create("Panel", canvas);
        auto* p = o->AddComponent<KPanel>();
        p->panelType = type;
        return p;
    };
    KPanel* shop = makePanel(PanelType::shop);
    shop->gameObject()->SetActive(false);
    EXPECT_EQ(KPanel::GetPanel(PanelType::shop), shop) << "inactive ones count";
    KPanel* earlier = makePanel(PanelType::shop);
    // Put ahead of the cached panel, so a fresh search in sibling order could meet it first; still
    // getting shop shows that the previous answer was kept.
    earlier->gameObject()->SetAsFirstSibling();
    EXPECT_EQ(KPanel::GetPanel(PanelType::shop), shop) << "the cached one answers";
    Destroy(shop->gameObject());
    Step();
    EXPECT_EQ(KPanel::GetPanel(PanelType::shop), earlier) << "a gone one sends the lookup to the scene";
    // The failed lookups above have already logged errors, so the count is compared with itself to
    // show that a successful lookup adds none.
    const std::size_t errors = logs.Count(LogLevel::Error);
    EXPECT_EQ(KPanel::GetPanel(PanelType::shop), earlier);
    EXPECT_EQ(logs.Count(LogLevel::Error), errors);
}

}  // namespace
