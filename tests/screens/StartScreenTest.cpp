// The start screen's four screen changes, its time scale and deletePrefs, and the smaller
// Menu's reactions, on small scenes of two screens built here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gameflow/ProgressManager.h"
#include "platform/device/fake/FakeDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/Host.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/Menu.h"
#include "screens/StartScreen.h"
#include "services/KLab.h"
#include "uikit/KButton.h"
#include "uikit/KTimeStop.h"

namespace {

// Bounds how far from the centre the incoming screen may still be half way through a slide.
constexpr float kWidth = 1080;

CanvasGroup* Screen(GameObject* canvas, const std::string& name, bool active) {
    GameObject* o = RectTransform::Create(name, canvas);
    RectTransform::Stretch(*o);
    auto* g = o->AddComponent<CanvasGroup>();
    o->SetActive(active);
    return g;
}

// A kit button filling the bottom strip of the canvas, for taps through the pointer.
void KitButton(GameObject* canvas, const char* action, float y) {
    // The button is 400 by 150 and centred at height y, so buttons 200 apart, as the menu test
    // places them, do not overlap. The object takes the action's name, which is how a test finds
    // it again.
    GameObject* o = RectTransform::Create(action, canvas);
    RectTransform::Place(*o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {400, 150});
    auto* img = o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->targetGraphic = img;
    auto* kit = o->AddComponent<KButton>();
    kit->actionName = action;
    kit->soundName = "-";
    kit->btn = b;
}

// The store, device and event source are in place before any component is made. The BuildScope
// lasts to the end of the constructor, so StartScreen wakes with its screen list and canvas
// already set.
struct Screens {
    Screens() {
        Host::Get().store = &store;
        Host::Get().device = &device;
        engine.SetEventSource(&input);
        Engine::BuildScope scope;
        canvas = RectTransform::Create("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        menu = Screen(canvas, "Menu", true);
        next = Screen(canvas, "Next", false);
        start = GameObject::Create("StartScreen", nullptr)->AddComponent<StartScreen>();
        start->isFakeLoading = true;
        // The order here decides the slide direction: menu is 0 and next is 1, so menu to next
        // counts as forward and next to menu as back.
        start->screenCanvasGroup = {menu, next};
        start->mainCanvasRect = canvas;
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame, so a product a hair under a whole number does
        // not lose one: 0.15 s gives 9 steps and 2.0 / 60 gives 2.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) engine.Step(1.0 / 60);
    }
    static float X(const CanvasGroup* g) { return g->gameObject()->rect.anchoredPosition.x; }
    static bool On(const CanvasGroup* g) { return g->gameObject()->activeSelf(); }

    MemoryStore store;
    FakeDevice device;
    Engine engine{EngineOptions{1}};
    ScriptedEventSource input;
    GameObject* canvas = nullptr;
    CanvasGroup* menu = nullptr;
    CanvasGroup* next = nullptr;
    StartScreen* start = nullptr;
};

TEST(StartScreen, EveryModeOfChangeScreen) {
    struct Case {
        int mode;
        bool forward;              // screen 0 -> 1 (else 1 -> 0, with screen 1 shown first)
        float showXMid, hideXMid;  // anchored x half way (NAN: not checked)
        bool settles;              // false: a mode it does not know
    };
    const std::vector<Case> cases = {
        {0, true, 0, 0, true},    {1, true, 0, 0, true},
        {2, true, +1, -1, true},   // show comes in from the right, hide leaves to the left
        {2, false, -1, +1, true},  // back along the list: the other way
        {3, true, +1, 0, true},    // only show slides in
        {3, false, 0, +1, true},   // show is there at once, hide slides out to the right
        {7, true, 0, 0, false},    // unknown: both stay non-interactable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.forward ? " forward" : " back"));
        Screens s;
        s.engine.Step(1.0 / 60);
        if (!c.forward) {
            // Mode 0 swaps the screens inside the call, so a back case can start from screen 1
            // without waiting for a transition.
            s.start->ChangeScreen(s.next, s.menu, 0);
            ASSERT_TRUE(Screens::On(s.next));
        }
        CanvasGroup* show = c.forward ? s.next : s.menu;
        CanvasGroup* hide = c.forward ? s.menu : s.next;
        s.start->ChangeScreen(show, hide, c.mode);
        // No frame is run here: the swap and the interactable flags have to be right as soon as
        // the call returns.
        if (c.mode == 0) {
            EXPECT_TRUE(Screens::On(show));
            EXPECT_FALSE(Screens::On(hide));
            EXPECT_TRUE(show->interactable && hide->interactable) << "at once";
            continue;
        }
        EXPECT_FALSE(show->interactable);
        EXPECT_FALSE(hide->interactable);
        if (!c.settles) {
            // A full second is far longer than the 0.35 s in which the known modes settle, so a
            // late change would be noticed.
            s.Seconds(1);
            EXPECT_FALSE(Screens::On(show)) << "nothing shown";
            EXPECT_TRUE(Screens::On(hide));
            EXPECT_FALSE(show->interactable || hide->interactable) << "and both stay non-interactable";
            continue;
        }
        EXPECT_TRUE(Screens::On(show));
        // Nine frames in, a timed change must be visibly under way, and after twelve more it must
        // be over.
        s.Seconds(0.15);
        if (c.mode == 1) {
            EXPECT_GT(show->alpha, 0.1f);
            EXPECT_LT(show->alpha, 0.9f);
            EXPECT_GT(hide->alpha, 0.1f);
            EXPECT_LT(hide->alpha, 0.9f);
        }
        if (c.mode == 2 || c.mode == 3) {
            // Half way (the default easing is ahead of linear), each on its side of 0.
            auto side = [](float x) { return x > 1 ? 1 : x < -1 ? -1 : 0; };
            // An offset within one unit of the centre counts as 0, so a screen meant to stand
            // still may carry a little rounding: 300 gives 1, -300 gives -1 and 0.4 gives 0. For
            // mode 3 forward that means 1 for the incoming screen and 0 for the other.
            EXPECT_EQ(side(Screens::X(show)), c.showXMid) << Screens::X(show);
            EXPECT_EQ(side(Screens::X(hide)), c.hideXMid) << Screens::X(hide);
            EXPECT_LT(std::abs(Screens::X(show)), kWidth);
        }
        s.Seconds(0.2);
        EXPECT_TRUE(Screens::On(show));
        EXPECT_FALSE(Screens::On(hide));
        EXPECT_TRUE(show->interactable);
        // The hidden screen gets its input back too, otherwise it would come up dead when next
        // shown at once.
        EXPECT_TRUE(hide->interactable);
        EXPECT_EQ(show->alpha, 1.0f);
        EXPECT_EQ(Screens::X(show), 0.0f);
        EXPECT_EQ(Screens::X(hide), 0.0f) << "put back for its next showing";
    }
}

TEST(StartScreen, ItLetsTimeRunOnWakingUnlessAWindowHoldsTheStop) {
    {
        Screens s;
        s.engine.SetTimeScale(0);  // left so by the scene before
        s.engine.Step(1.0 / 60);
        GameObject* again = GameObject::Create("Again", nullptr);
        // The object is inactive when the component is added, so StartScreen wakes only at
        // SetActive(true), after isFakeLoading has been set.
        again->SetActive(false);
        again->AddComponent<StartScreen>()->isFakeLoading = true;
        again->SetActive(true);
        EXPECT_EQ(s.engine.clock.timeScale, 1);
    }
    {
        Screens s;
        s.engine.Step(1.0 / 60);
        // The hold is taken before the second StartScreen wakes, because waking is when it would
        // let time run. A scale of 0 afterwards shows that the hold won.
        KTimeStop::Hold(s.menu, true);  // a window that stops the game, open
        GameObject* again = GameObject::Create("Again", nullptr);
        again->SetActive(false);
        again->AddComponent<StartScreen>()->isFakeLoading = true;
        again->SetActive(true);
        EXPECT_EQ(s.engine.clock.timeScale, 0) << "the start screen does not run the game under a window";
    }
}

TEST(StartScreen, DeletePrefsEmptiesTheStore) {
    Screens s;
    // One number and one string are stored, so the wipe has to cover both kinds of value.
    s.store.SetInt("SoundEnabled", 0);
    s.store.SetString("progress", "x");
    s.start->deletePrefs();
    EXPECT_TRUE(s.store.Entries().empty());
}

// The smaller menu: its record loaded when it starts, its panel, its links.
TEST(Menu, LoadsTheRecordAndAnswersInfoMoreAndPolicy) {
    Screens s;
    Menu* menu = nullptr;
    {
        // The scope keeps Menu asleep until its record, canvas and panel template are set.
        Engine::BuildScope scope;
        GameObject* o = GameObject::Create("Menu", nullptr);
        auto* progress = o->AddComponent<ProgressManager>();
        menu = o->AddComponent<Menu>();
        menu->progress = progress;
        menu->mainCanvasRect = s.canvas;
        // The panel has no button of its own, so it is closed by info_close on the canvas.
        menu->infoTemplate = std::make_shared<Prefab>("Info", [](GameObject& root) { RectTransform::Stretch(root); });
        for (auto [action, y] :
             {std::pair{"info", -700.0f}, {"info_close", -500.0f}, {"more", 500.0f}, {"policy", 700.0f}})
            KitButton(s.canvas, action, y);
    }
    s.start->gameObject()->SetActive(false);  // only the menu answers here
    s.engine.Step(1.0 / 60);
    EXPECT_TRUE(s.store.HasKey(menu->progress->dataName)) << "the record is made and stored";
    auto tap = [&](const char* action) {
        // The tap goes in as pointer events at the button's centre, so it passes through hit
        // testing as a player's would. Two frames then run for the press, the release and what
        // they set off.
        const Vector2 at = RectTransform::ScreenCenter(*KLab::FindChildObj(s.canvas, action));
        s.input.PointerDown(at);
        s.input.PointerUp(at, 0, 1);
        s.Seconds(2.0 / 60);
    };
    tap("info");
    ASSERT_NE(KLab::FindChildObj(s.canvas, "Info"), nullptr);
    tap("info_close");
    // FindChildObj also returns inactive objects, so a null result means the panel is gone from
    // the canvas and not merely hidden.
    EXPECT_EQ(KLab::FindChildObj(s.canvas, "Info"), nullptr);
    tap("more");
    tap("policy");
    // Comparing the whole list checks that each tap opened one link, in the order of the taps.
    EXPECT_EQ(
        s.device.openedLinks,
        (std::vector<std::string>{"market://search?q=pub:%20%20Brennick", "https://mirabloc.example/brk/privacy"}));
}

}  // namespace
