// The end of a game and the next one, played through the pointer path on the Game scene:
// a move that leaves no room, the result window, its restart button, the fade screen that
// covers the reset, and what the record keeps across a restart of the app.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/MarletController.h"
#include "gameflow/GameManager.h"
#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "platform/ads/fake/FakeAdsSdk.h"
#include "platform/analytics/recording/RecordingSink.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/rx/MessageBus.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Text.h"
#include "scenarios/gameover/LosingBoard.h"
#include "scenarios/moves/MovesGame.h"
#include "screens/ContinueScreen.h"
#include "screens/ResultScreen.h"
#include "screens/TapToContinue.h"
#include "uikit/KFadeScreen.h"
#include "uikit/KTextValue.h"
#include "uikit/KWindows.h"
#include "support/Messages.h"

namespace {
using gameovertest::SetLosingBoardWithContinue;
using movestest::Cells;
using movestest::MovesGame;

constexpr double kDt = 1.0 / 60;

using testsupport::Messages;

// This game's continue is used up, so the loss goes to the result window (the continue
// offer of a first loss has its own scenarios).
void SetLosingBoard(MovesGame& g) {
    SetLosingBoardWithContinue(g);
    g.ds().isCanContinueScreen = false;
}

ResultScreen& Result() { return *ResultScreen::Inst(); }
bool ResultShown() { return ResultScreen::Inst() && ResultScreen::Inst()->isShow.Value(); }
bool ResultContentActive() {
    const GameObject* c = ResultScreen::Inst() ? ResultScreen::Inst()->mainObj.Get() : nullptr;
    return c && c->activeInHierarchy();
}
std::string Label(const char* name) {
    const KTextValue* l = KTextValue::FindText(name);
    const Text* t = l ? l->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no label>";
}
float LabelValue(const char* name) {
    const KTextValue* l = KTextValue::FindText(name);
    return l ? l->value.Value() : -1;
}
bool FadeBlocking() { return KFadeScreen::raycaster() && KFadeScreen::raycaster()->enabled(); }
int SetupEvents(const RecordingSink& sink) {
    int n = 0;
    for (const RecordedEvent& e : sink.Events()) n += e.name == "setup";
    return n;
}

// A game on the scripted ads (everything loads at once) with the analytics recorded.
struct GameOver {
    explicit GameOver(KeyValueStore* store = nullptr) {
        sdk.SetLoadsCompleteAtOnce(true);
        g = std::make_unique<MovesGame>(7, store, &sdk);
        Analytics::SetSink(sink);
        g->Step();  // the windows set themselves up one frame after the scene starts
    }
    ~GameOver() { Analytics::SetSink(nullptr); }
    MovesGame& operator*() { return *g; }
    MovesGame* operator->() { return g.get(); }

    FakeAdsSdk sdk;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::unique_ptr<MovesGame> g;
};

using gameovertest::LoseByTracingTheBar;

TEST(GameOverScenario, AMoveThatLeavesNoRoomOpensTheResultWindowWhichPopsInRecordsAndStores) {
    GameOver game;
    MovesGame& g = *game;
    SetLosingBoard(g);
    g.ds().score = 116;
    g.ds().bestScore = 100;
    Messages msgs;
    EXPECT_FALSE(ResultShown());
    EXPECT_FALSE(ResultContentActive());

    LoseByTracingTheBar(g);

    EXPECT_EQ(msgs.Count(KShareData::MSG_LOSE_GAME), 1);
    ASSERT_TRUE(ResultShown());
    EXPECT_TRUE(ResultContentActive());
    EXPECT_EQ(g.ds().score, 120);
    EXPECT_EQ(g.ds().bestScore, 120) << "raised when the window opened";
    const auto stored = g.Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->bestScore, 120);
    EXPECT_FALSE(stored->isContinueGame) << "a lost game is not resumed";
    EXPECT_EQ(g.CountClip(ResultScreen::kClip), 1);
    ASSERT_NE(Ads::MarletController::Instance(), nullptr);
    EXPECT_EQ(Ads::MarletController::Instance()->InterstitialsShown(), 1)
        << "the window gives the interstitial its chance";
    const auto& windows = KWindows::List();
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(), [](const auto& w) { return w.name == "result"; }));

    // The items pop in one after another, timeStepA apart, each over timeA with OutBack.
    const auto& items = Result().animationShowList;
    ASSERT_EQ(items.size(), 4u);
    for (const Ref<GameObject>& item : items) EXPECT_EQ(item->transform.localScale, (Vector3{0, 0, 1}));
    std::vector<int> startFrame(items.size(), -1);
    float overshoot = 1;
    for (int frame = 1; frame <= 70; ++frame) {
        g.Step();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const float s = items[i]->transform.localScale.y;
            if (startFrame[i] < 0 && s > 0) startFrame[i] = frame;
            overshoot = std::max(overshoot, s);
        }
    }
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_NEAR(startFrame[i] - startFrame[i - 1], 12, 1) << "item " << i << ": 0.2 s after the one before";
    EXPECT_GT(overshoot, 1.01f) << "OutBack goes past full size";
    for (const Ref<GameObject>& item : items) EXPECT_EQ(item->transform.localScale, (Vector3{1, 1, 1}));

    // The labels follow the record: counted to the final values, and to any later change.
    EXPECT_EQ(Label(ResultScreen::kScoreLabel), "120");
    EXPECT_EQ(Label(ResultScreen::kBestScoreLabel), "120");
    g.ds().bestScore = 150;
    g.Step();
    EXPECT_EQ(LabelValue(ResultScreen::kBestScoreLabel), 150) << "watched once per frame";

    // The window is modal: the board behind it takes no trace.
    g.Press(6, 3);
    g.Release();
    EXPECT_TRUE(g.Markers().empty());
    EXPECT_TRUE(ResultShown());
}

TEST(GameOverScenario, ALossBelowTheBestScoreLeavesTheBestScore) {
    GameOver game;
    MovesGame& g = *game;
    SetLosingBoard(g);
    g.ds().score = 10;
    g.ds().bestScore = 300;
    LoseByTracingTheBar(g);
    ASSERT_TRUE(ResultShown());
    EXPECT_EQ(g.ds().bestScore, 300);
    ASSERT_TRUE(g.Stored());
    EXPECT_EQ(g.Stored()->bestScore, 300);
    EXPECT_EQ(g.Stored()->score, 14);
}

TEST(GameOverScenario, RestartPostsOncePerPressAndResetsBehindTheFadeThenTheNextLossGoesTheSameWay) {
    GameOver game;
    MovesGame& g = *game;
    SetLosingBoard(g);
    g.ds().score = 116;
    LoseByTracingTheBar(g);
    g.Step(70);
    const int launches = g.ds().countLaunch;
    const int setupsBefore = SetupEvents(*game.sink);
    Messages msgs;

    g.Tap(ResultScreen::kRestartAction);

    EXPECT_EQ(msgs.Count(KShareData::MSG_RESTART_GAME), 1);
    EXPECT_EQ(g.CountClip("click"), 1) << "the tap clip";
    EXPECT_TRUE(FadeBlocking()) << "the fade screen swallows touches from the start";
    EXPECT_FALSE(KFadeScreen::isShow().Value());
    // Until the view is covered nothing changes, and the window stays.
    int frames = 2;  // the tap took two
    while (!KFadeScreen::isShow().Value() && frames < 120) {
        EXPECT_TRUE(ResultShown());
        EXPECT_FALSE(g.Blocks().empty());
        EXPECT_EQ(g.ds().countLaunch, launches);
        g.Step();
        ++frames;
    }
    EXPECT_NEAR(frames * kDt, KFadeScreen::timeShowA, 3 * kDt) << "covered after 0.75 s";
    EXPECT_EQ(g.ds().countLaunch, launches + 1);
    EXPECT_EQ(SetupEvents(*game.sink), setupsBefore + 6);
    EXPECT_EQ(g.ds().score, 0);
    EXPECT_TRUE(g.ds().isCanContinueScreen);
    EXPECT_TRUE(g.Blocks().empty());
    EXPECT_NE(g.board().haveFigures[0], nullptr);
    EXPECT_NE(g.board().haveFigures[1], nullptr);
    EXPECT_FALSE(ResultShown());
    EXPECT_FALSE(ResultContentActive());
    g.Step();
    EXPECT_EQ(LabelValue(ResultScreen::kScoreLabel), 0) << "the hidden window's labels follow the record";
    EXPECT_EQ(Ads::MarletController::Instance()->InterstitialsShown(), 1) << "still in the cool-down";
    EXPECT_EQ(msgs.Count(KShareData::MSG_RESTART_GAME), 1);

    // The fade screen uncovers the new game and lets touches through again.
    g.engine.Step(KFadeScreen::timeHideA);
    g.Step();
    EXPECT_FALSE(KFadeScreen::isShow().Value());
    EXPECT_FALSE(FadeBlocking());

    // The first loss of the new game goes the same way.
    SetLosingBoard(g);
    LoseByTracingTheBar(g);
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(g.ds().score, 4);
    EXPECT_EQ(g.CountClip(ResultScreen::kClip), 2);
}

TEST(GameOverScenario, TwoRestartTapsBeforeTheCoverResetOnce) {
    GameOver game;
    MovesGame& g = *game;
    SetLosingBoard(g);
    LoseByTracingTheBar(g);
    g.Step(70);
    const int launches = g.ds().countLaunch;
    const int setupsBefore = SetupEvents(*game.sink);
    Messages msgs;

    // A second tap while the fade screen starts covering goes to its overlay; the window's
    // restart reaction runs again all the same when the button is reached another way
    // (here straight through its reaction, 0.17 s after the first tap).
    g.Tap(ResultScreen::kRestartAction);
    g.Tap(ResultScreen::kRestartAction);
    g.Step(8);
    Result().BtnRestart();
    g.Step(60);

    EXPECT_GE(msgs.Count(KShareData::MSG_RESTART_GAME), 2);
    EXPECT_EQ(g.ds().countLaunch, launches + 1);
    EXPECT_EQ(SetupEvents(*game.sink), setupsBefore + 6);
    EXPECT_FALSE(GameManager::Inst()->RestartWaiting());
}

TEST(GameOverScenario, ARestartWhileTheFadeAlreadyCoversResetsAtOnce) {
    GameOver game;
    MovesGame& g = *game;
    SetLosingBoard(g);
    LoseByTracingTheBar(g);
    KFadeScreen::Show("", false);
    g.engine.Step(KFadeScreen::timeShowA);
    g.Step();
    ASSERT_TRUE(KFadeScreen::isShow().Value());
    const int launches = g.ds().countLaunch;

    rx::MessageBus::Default().Publish(MsgBase::Create(nullptr, KShareData::MSG_RESTART_GAME, true));

    EXPECT_EQ(g.ds().countLaunch, launches + 1) << "no wait";
    EXPECT_TRUE(g.Blocks().empty());
    EXPECT_FALSE(ResultShown());
    EXPECT_FALSE(GameManager::Inst()->RestartWaiting());
}

// A game whose continue is used up (as after a granted continue) or not, stored mid-game;
// the app starts again and the next loss of that game opens the result window directly,
// or the continue offer while the game still has its continue.
TEST(GameOverScenario, ALossAfterTheAppStartsAgainGoesStraightToTheResultWindow) {
    for (const bool canContinue : {false, true}) {
        SCOPED_TRACE(canContinue ? "continue still allowed" : "continue used up");
        MemoryStore store;
        {
            GameOver first(&store);
            SetLosingBoard(*first);
            first->ds().isCanContinueScreen = canContinue;
            first->ds().score = 40;
            first->progress().idUseFigure = 402;  // as if the board had come from a move
            first->progress().SaveMove();
        }
        GameOver again(&store);
        MovesGame& g = *again;
        EXPECT_EQ(g.ds().isCanContinueScreen, canContinue) << "the record keeps it";
        EXPECT_EQ(g.Blocks().size(), 86u) << "the board is restored";
        EXPECT_FALSE(ResultShown());
        LoseByTracingTheBar(g);
        EXPECT_EQ(ResultShown(), !canContinue);
        EXPECT_EQ(ContinueScreen::Inst()->isShow.Value(), canContinue);
        EXPECT_EQ(g.ds().score, 44);
        ASSERT_TRUE(g.Stored());
        EXPECT_FALSE(g.Stored()->isContinueGame);
    }
}

TEST(GameOverScenario, TheFakeLoseOpensTheLossWindowsOnABoardWithRoom) {
    GameOver game;
    MovesGame& g = *game;
    Messages msgs;
    GameManager::Inst()->FakeLoseTest();
    EXPECT_EQ(msgs.Count(KShareData::MSG_LOSE_GAME), 1);
    EXPECT_TRUE(ContinueScreen::Inst()->isShow.Value()) << "a first loss: the continue offer";
    EXPECT_FALSE(ResultShown());
    g.ds().isCanContinueScreen = false;
    ContinueScreen::Inst()->isShow.SetValue(false);
    GameManager::Inst()->FakeLoseTest();
    EXPECT_TRUE(ResultShown());
    EXPECT_TRUE(g.Blocks().empty());
}

TEST(GameOverScenario, TheStartSequenceSetsInputAndFrameRateAndFindsEveryPartItStarts) {
    LogCapture log;
    {
        GameOver game;
        EXPECT_FALSE(game->engine.multiTouchEnabled);
        EXPECT_EQ(game->engine.targetFrameRate, 60);
        game->engine.LoadScene("Game");  // a second start in the same run
        game->Step(2);
        EXPECT_NE(game->board().haveFigures[0], nullptr) << "the board is dealt";
    }
    // Every step of the sequence, the tutorial's too, found its component in the scene.
    for (const LogEntry& e : log.Entries()) {
        EXPECT_EQ(e.text.find("GameManager: "), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("is not in this build"), std::string::npos) << e.text;
    }
}

}  // namespace

namespace {
// The tap-to-continue overlay of the Game scene: hidden at the start, popped in and out by
// its own operations, and a tap on it lets play go on.
TEST(TapToContinueScenario, ShowsPopsHidesAndATapOnItLetsPlayGoOn) {
    GameOver game;
    MovesGame& g = *game;
    TapToContinue* overlay = TapToContinue::Inst();
    ASSERT_NE(overlay, nullptr);
    GameObject* panel = overlay->panelTrans.Get();
    const auto shown = [overlay] { return overlay->mainObj->activeInHierarchy(); };
    EXPECT_FALSE(shown());

    overlay->Show();
    EXPECT_TRUE(shown());
    EXPECT_EQ(panel->transform.localScale, (Vector3{0, 0, 1}));
    EXPECT_EQ(overlay->canvasGroup->alpha, 1);
    g.Step(9);  // 0.15 s: OutBack upright already past half, Linear across at half
    EXPECT_GT(panel->transform.localScale.y, 0.75f);
    EXPECT_NEAR(panel->transform.localScale.x, 0.5f, 0.06f);
    g.Step(12);
    EXPECT_EQ(panel->transform.localScale, (Vector3{1, 1, 1}));

    GameManager* gm = GameManager::Inst();
    gm->isTapToContinue.SetValue(true);
    gm->isGameOn.SetValue(false);
    std::vector<std::string> order;
    rx::Subscription a =
        gm->isTapToContinue.Subscribe([&order](const bool& v) { order.push_back(v ? "tap" : "-tap"); });
    rx::Subscription b = gm->isGameOn.Subscribe([&order](const bool& v) { order.push_back(v ? "on" : "-on"); });
    order.clear();
    // A tap anywhere on the overlay, through the pointer.
    g.input.PointerDown({200, 300});
    g.input.PointerUp({200, 300}, 0, 1);
    g.Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"-tap", "on"}));
    EXPECT_TRUE(shown()) << "hiding takes timeA";
    g.Step(20);
    EXPECT_FALSE(shown());
    EXPECT_EQ(panel->transform.localScale, (Vector3{2, 2, 2}));
    EXPECT_EQ(overlay->canvasGroup->alpha, 0);
    const auto windows = KWindows::List();
    const auto listed = std::find_if(windows.begin(), windows.end(),
                                     [](const KWindows::Entry& e) { return e.name == TapToContinue::kWindowName; });
    ASSERT_NE(listed, windows.end());
    EXPECT_FALSE(listed->shown);
}
}  // namespace
