// The play screen's HUD on the Game scene, through the pointer path: undo and redo of a
// move, undo at the start of a new game, the score labels counting, the share of a
// picture of the screen, and a Russian run whose every text is Russian.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "uikit/KButton.h"
#include "uikit/KWindow.h"
#include "screens/Pause.h"
#include "uikit/KWindows.h"
#include "gameflow/GameManager.h"
#include "platform/analytics/recording/RecordingSink.h"
#include "platform/engine/GameObject.h"
#include "platform/render/sdl/Png.h"
#include "platform/render/sdl/RendererFactory.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Text.h"
#include "scenarios/moves/MovesGame.h"
#include "screens/LocalizeText.h"
#include "screens/ResultScreen.h"
#include "screens/UI.h"
#include "services/KSaveOrShareMedia.h"
#include "uikit/KFadeScreen.h"
#include "uikit/KTextValue.h"

namespace {
using movestest::Cells;
using movestest::MovesGame;

const Cells kBar{{0, 0}, {1, 0}, {2, 0}, {3, 0}};

// A game whose slot 0 offers the horizontal bar, which is then placed on the bottom row.
void PlayTheBar(MovesGame& g) {
    g.board().SetFigure(0, 101);
    g.board().SetFigure(1, 700);
    g.Trace(kBar);
}

std::string LabelText(const char* name) {
    const KTextValue* l = KTextValue::FindText(name);
    const Text* t = l ? l->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no label>";
}

TEST(HudScenario, UndoRightAfterAMoveRestoresBoardFiguresAndScoreAndASecondUndoRedoes) {
    MovesGame g;
    g.Step();
    g.ds().score = 20;
    PlayTheBar(g);
    const int dealt = g.Offered(0);
    ASSERT_EQ(g.Blocks(), kBar);
    ASSERT_EQ(g.ds().score, 24);

    g.Tap(UI::kUndoAction);
    EXPECT_TRUE(g.Blocks().empty());
    EXPECT_EQ(g.Offered(0), 101);
    EXPECT_EQ(g.Offered(1), 700);
    EXPECT_EQ(g.ds().score, 20);

    g.Tap(UI::kUndoAction);
    EXPECT_EQ(g.Blocks(), kBar);
    EXPECT_EQ(g.Offered(0), dealt);
    EXPECT_EQ(g.Offered(1), 700);
    EXPECT_EQ(g.ds().score, 24);
}

// A new game has no move to undo: the figures on offer must not be swapped with the last
// figure of the game before, whether the new game came from the restart button or from a
// start of the app after a lost game.
TEST(HudScenario, UndoAtTheStartOfANewGameChangesNothing) {
    for (const bool throughRestart : {true, false}) {
        SCOPED_TRACE(throughRestart ? "after the restart button" : "after a start following a loss");
        MemoryStore store;
        auto g = std::make_unique<MovesGame>(7, &store);
        g->Step();
        PlayTheBar(*g);
        PlayTheBar(*g);  // the bar again, one row up
        if (throughRestart) {
            g->Tap(UI::kRestartAction);
            g->engine.Step(KFadeScreen::timeShowA);
            g->Step(2);
            ASSERT_EQ(g->ds().score, 0) << "the new game is set up";
            g->engine.Step(KFadeScreen::timeHideA);
            g->Step(2);
            ASSERT_FALSE(KFadeScreen::isShow().Value()) << "the new game is uncovered";
        } else {
            g->progress().SaveProgress(false);  // as the result window stores a lost game
            g.reset();
            g = std::make_unique<MovesGame>(7, &store);
            g->Step();
        }
        ASSERT_TRUE(g->Blocks().empty());
        const int slot0 = g->Offered(0), slot1 = g->Offered(1);

        g->Tap(UI::kUndoAction);

        EXPECT_EQ(g->Offered(0), slot0);
        EXPECT_EQ(g->Offered(1), slot1);
        EXPECT_TRUE(g->Blocks().empty());
        EXPECT_EQ(g->ds().score, 0);
        EXPECT_FALSE(g->ds().isBackMoveNow);
        EXPECT_NE(g->ds().idFigures[2], 0) << "the set-up still restores the figures on offer";
    }
}

TEST(HudScenario, TheScoreLabelCountsInTenStepsAndJumpsForAChangeOfOne) {
    MovesGame g;
    g.Step();
    EXPECT_EQ(LabelText(UI::kScoreLabel), "0");
    g.ds().score = 100;
    std::vector<std::string> shown;
    for (int frame = 0; frame < 60; ++frame) {
        g.Step();
        const std::string t = LabelText(UI::kScoreLabel);
        if (shown.empty() || shown.back() != t) shown.push_back(t);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
    EXPECT_EQ(LabelText(UI::kBestScoreLabel), "0") << "the best score moves only with the best score";

    g.ds().score = 101;
    g.Step();
    EXPECT_EQ(LabelText(UI::kScoreLabel), "101") << "a change of 1 shows at once";
    g.ds().bestScore = 1;
    g.Step();
    EXPECT_EQ(LabelText(UI::kBestScoreLabel), "1");
}

TEST(HudScenario, ShareWritesAPictureOfTheScreenAndTheTextInTheDeviceLanguage) {
    for (const char* locale : {"en_US", "ru_RU"}) {
        SCOPED_TRACE(locale);
        MovesGame g;
        g.device.systemLocales = {locale};
        auto sink = std::make_shared<RecordingSink>();
        Analytics::SetSink(sink);
        const Vector2Int screen{static_cast<int>(g.engine.screenSize.x), static_cast<int>(g.engine.screenSize.y)};
        auto renderer = RendererFactory::CreateOffscreen(screen);
        ASSERT_TRUE(renderer);
        int clicksAtCapture = -1;
        g.device.SetScreenCapture([&, r = renderer.get()](const std::optional<ScreenArea>&) -> Device::Png {
            clicksAtCapture = 0;
            for (const RecordedEvent& e : sink->Events()) clicksAtCapture += e.name == "click";
            auto image = r->Capture(std::nullopt);
            if (!image) return {};
            return Png::Encode(*image).value_or(Device::Png{});
        });
        auto hook = g.engine.AddFrameHook(FramePhase::Draw, [&] { renderer->Draw(BuildDrawList(g.engine)); });
        g.Step();

        g.Tap(UI::kShareAction);
        g.Step(3);

        ASSERT_EQ(g.device.shares.size(), 1u);
        EXPECT_EQ(g.device.shares[0].text, KSaveOrShareMedia::Inst()->ShareText());
        const std::string word = std::string(locale) == "ru_RU" ? KSaveOrShareMedia::ShareString("iplay") : "Beat my";
        EXPECT_NE(g.device.shares[0].text.find(word), std::string::npos) << g.device.shares[0].text;
        if (std::string(locale) == "ru_RU") { EXPECT_EQ(g.device.shares[0].text.find("Beat my"), std::string::npos); }
        const auto picture = Png::Decode(g.device.shares[0].png);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, screen.x);
        EXPECT_EQ(picture->height, screen.y);
        EXPECT_EQ(clicksAtCapture, 1) << "the analytics event goes out before the picture is taken";
        ASSERT_FALSE(sink->Events().empty());
        EXPECT_EQ(sink->Events().back().name, "click");
        EXPECT_EQ(sink->Events().back().params.size(), 1u);
        EXPECT_EQ(sink->Events().back().params[0].key, "share");
        Analytics::SetSink(nullptr);
    }
}

bool HasLatinLetter(const std::string& s) {
    for (const char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

// Every text of the Game scene, the windows' too (each is opened, as a label takes its
// language when it first shows), in a run on a Russian device (as `--lang ru` makes it): no
// English word is left. On an English device the same texts are English.
TEST(HudScenario, ARussianRunShowsEveryTextOfTheGameSceneInRussian) {
    for (const bool russian : {true, false}) {
        SCOPED_TRACE(russian ? "ru" : "en");
        MovesGame g;
        ASSERT_TRUE(Host::GetDevice().SetLanguageOverride(russian ? "ru" : "en"));
        g.engine.LoadScene("Game");  // the texts are laid out in the device's language
        g.Step(2);
        for (KWindow* w : g.engine.FindAll<KWindow>()) w->isShow.SetValue(true);
        for (Pause* p : g.engine.FindAll<Pause>()) p->Show();
        g.Step(2);
        int words = 0;
        for (const Text* t : g.engine.FindAll<Text>()) {
            if (t->GetComponent<LocalizeText>() == nullptr) {
                EXPECT_FALSE(HasLatinLetter(t->text)) << t->gameObject()->name << ": \"" << t->text << "\"";
                continue;
            }
            ++words;
            EXPECT_EQ(HasLatinLetter(t->text), !russian) << t->gameObject()->name << ": \"" << t->text << "\"";
        }
        EXPECT_GE(words, 5) << "the HUD's caption and the continue offer's texts";
        Host::GetDevice().SetLanguageOverride("");
    }
}

// The bottom band of the screen (90 of the reference canvas's 1920 units) is the banner's:
// nothing the player taps in the Game scene reaches into it.
TEST(HudScenario, NoButtonOfThePlayScreenReachesIntoTheBannerStrip) {
    MovesGame g;
    g.Step(2);
    int checked = 0;
    for (KButton* b : Engine::Current().FindAll<KButton>()) {
        GameObject* o = b->gameObject();
        if (!o->activeInHierarchy()) continue;
        GameObject* root = o;
        while (root->Parent()) root = root->Parent();
        const Rect canvas = RectTransform::WorldRect(*root);
        const Rect r = RectTransform::WorldRect(*o);
        const float unit = canvas.height / 1920;
        EXPECT_GE(r.y - canvas.y, 90 * unit - 0.5f) << b->actionName;
        ++checked;
    }
    EXPECT_GE(checked, 6) << "restart, settings, undo, share and both boosts";
}

// The HUD's gear opens the settings window with one tap clip, not the button's and the
// window's both.
TEST(HudScenario, TheSettingsButtonOpensTheWindowWithOneTapSound) {
    MovesGame g;
    g.Step(2);
    const int before = g.CountClip("click");
    g.Tap("settings");
    g.Step();
    EXPECT_EQ(g.CountClip("click") - before, 1);
    bool shown = false;
    for (const KWindows::Entry& e : KWindows::List()) shown |= e.name == "settings" && e.shown;
    EXPECT_TRUE(shown);
}
}  // namespace
