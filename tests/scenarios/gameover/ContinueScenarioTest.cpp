// The continue offer after the first loss of a game, played through the pointer path on
// the Game scene with scripted ads: the countdown on unscaled time, the no-thanks button,
// a rewarded video that continues the game with a cleared border, and what a later loss
// does, also after the app starts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "platform/ads/fake/FakeAdsSdk.h"
#include "platform/ads/fake/FakeFallbackService.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/MessageBus.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/Image.h"
#include "scenarios/gameover/LosingBoard.h"
#include "scenarios/moves/MovesGame.h"
#include "screens/ContinueScreen.h"
#include "screens/ResultScreen.h"
#include "screens/UI.h"
#include "uikit/KButton.h"

namespace {
using gameovertest::LoseByTracingTheBar;
using gameovertest::SetLosingBoardWithContinue;
using movestest::Cells;
using movestest::MovesGame;

struct Messages {
    Messages() {
        sub = rx::MessageBus::Default().Receive<MsgBase>().Subscribe([this](const MsgBase& m) { ids.push_back(m.id); });
    }
    int Count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
    std::vector<int> ids;
    rx::Subscription sub;
};

// A game on scripted ads (a rewarded video loaded at once) and a scripted fallback service.
struct Offer {
    explicit Offer(KeyValueStore* store = nullptr) {
        sdk.SetLoadsCompleteAtOnce(true);
        g = std::make_unique<MovesGame>(7, store, &sdk);
        Host::Get().adsFallback = &fallback;  // the engine run's host exists from here
        g->Step();                            // the windows set themselves up one frame after the scene starts
    }
    MovesGame& operator*() { return *g; }
    MovesGame* operator->() { return g.get(); }

    FakeAdsSdk sdk;
    FakeFallbackService fallback;
    std::unique_ptr<MovesGame> g;
};

ContinueScreen& Window() { return *ContinueScreen::Inst(); }
bool OfferShown() { return ContinueScreen::Inst() && ContinueScreen::Inst()->isShow.Value(); }
bool OfferContentActive() {
    const GameObject* c = ContinueScreen::Inst() ? ContinueScreen::Inst()->mainObj.Get() : nullptr;
    return c && c->activeInHierarchy();
}
bool ResultShown() { return ResultScreen::Inst() && ResultScreen::Inst()->isShow.Value(); }
float Ring() { return Window().timerIndicatorImage->fillAmount; }
bool NoThanksVisible() {
    const KButton* b = KButton::GetButton(ContinueScreen::kNoThanksAction, 0);
    return b && b->gameObject()->activeInHierarchy();
}
bool AllInTheCentre(const Cells& blocks) {
    return std::all_of(blocks.begin(), blocks.end(),
                       [](Vector2Int p) { return p.x >= 3 && p.x <= 6 && p.y >= 3 && p.y <= 6; });
}

// Lets `seconds` of unscaled time pass, frame by frame.
void Wait(MovesGame& g, double seconds) { g.Step(static_cast<int>(seconds * 60 + 0.5)); }

TEST(ContinueScenario, AFirstLossOpensTheOfferWhichCountsDownOnUnscaledTimeToTheResult) {
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(timeScale));
        Offer offer;
        MovesGame& g = *offer;
        SetLosingBoardWithContinue(g);
        Messages msgs;

        LoseByTracingTheBar(g);
        g.engine.SetTimeScale(timeScale);

        ASSERT_TRUE(OfferShown());
        EXPECT_TRUE(OfferContentActive());
        EXPECT_FALSE(ResultShown());
        ASSERT_TRUE(g.Stored());
        EXPECT_FALSE(g.Stored()->isContinueGame) << "stored as lost when the offer opens";
        EXPECT_EQ(g.CountClip(ContinueScreen::kClip), 1);
        EXPECT_FALSE(NoThanksVisible());

        // (The losing move's release took a frame; times below count from the loss.)
        Wait(g, 0.9);
        EXPECT_EQ(Ring(), 1) << "the ring waits a second";
        Wait(g, 1.1);  // 2 s
        EXPECT_LT(Ring(), 0.95f);
        EXPECT_GT(Ring(), 0.8f);
        EXPECT_FALSE(NoThanksVisible());
        Wait(g, 1.1);  // 3.1 s
        EXPECT_TRUE(NoThanksVisible()) << "no-thanks from 3 s";
        Wait(g, 2);  // 5.1 s
        EXPECT_NEAR(Ring(), 0.5f, 0.03f);
        Wait(g, 3.8);  // 8.9 s
        EXPECT_TRUE(OfferShown());
        EXPECT_EQ(msgs.Count(KShareData::MSG_LOSE_SHOW_RESULT), 0);
        Wait(g, 0.2);  // 9.1 s
        EXPECT_EQ(msgs.Count(KShareData::MSG_LOSE_SHOW_RESULT), 1);
        EXPECT_FALSE(OfferShown());
        EXPECT_FALSE(OfferContentActive());
        EXPECT_TRUE(ResultShown());
        Wait(g, 10);
        EXPECT_EQ(msgs.Count(KShareData::MSG_LOSE_SHOW_RESULT), 1) << "exactly once";
        EXPECT_EQ(msgs.Count(KShareData::MSG_CONTINUE_GAME_FOR_ADS), 0);
    }
}

TEST(ContinueScenario, NoThanksShowsTheResultAtOnce) {
    Offer offer;
    MovesGame& g = *offer;
    SetLosingBoardWithContinue(g);
    LoseByTracingTheBar(g);
    Wait(g, 3.2);
    Messages msgs;
    g.Tap(ContinueScreen::kNoThanksAction);
    EXPECT_EQ(msgs.Count(KShareData::MSG_LOSE_SHOW_RESULT), 1);
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(ResultShown());
    Wait(g, 8);
    EXPECT_EQ(msgs.Count(KShareData::MSG_LOSE_SHOW_RESULT), 1) << "the countdown ended with the tap";
}

// A finished video at 5 s continues the game with the three outer rings cleared; the next
// loss of that game goes straight to the result window, in this run or after the app
// starts again on the same store. An undo then changes nothing.
TEST(ContinueScenario, AWatchedVideoContinuesOnceWithTheBorderClearedAndTheNextLossShowsTheResult) {
    for (const bool appRestarts : {false, true}) {
        SCOPED_TRACE(appRestarts ? "the app starts again before the next loss" : "the same run");
        MemoryStore store;
        auto offer = std::make_unique<Offer>(&store);
        MovesGame* g = offer->g.get();
        SetLosingBoardWithContinue(*g);
        LoseByTracingTheBar(*g);
        Wait(*g, 5);
        Messages msgs;

        g->Tap(ContinueScreen::kContinueAction);
        const float stopped = Ring();
        EXPECT_NEAR(stopped, 0.5f, 0.04f);
        EXPECT_TRUE(NoThanksVisible());
        EXPECT_TRUE(OfferShown()) << "the offer waits while the video plays";
        ASSERT_EQ(offer->sdk.Rewarded()->ShowCount(), 1);
        offer->sdk.Rewarded()->RaiseRewarded();
        offer->sdk.Rewarded()->RaiseClosed();
        g->Step(2);

        EXPECT_EQ(msgs.Count(KShareData::MSG_CONTINUE_GAME_FOR_ADS), 1);
        EXPECT_EQ(msgs.Count(KShareData::MSG_LOSE_SHOW_RESULT), 0);
        EXPECT_FALSE(OfferShown());
        EXPECT_FALSE(ResultShown());
        EXPECT_FALSE(g->Blocks().empty());
        EXPECT_TRUE(AllInTheCentre(g->Blocks()));
        EXPECT_FALSE(g->ds().isCanContinueScreen);
        ASSERT_TRUE(g->Stored());
        EXPECT_TRUE(g->Stored()->isContinueGame) << "the continued game is saved as running";
        Wait(*g, 10);
        EXPECT_EQ(msgs.Count(KShareData::MSG_CONTINUE_GAME_FOR_ADS), 1);
        EXPECT_EQ(msgs.Count(KShareData::MSG_LOSE_SHOW_RESULT), 0) << "the stopped countdown never ends";

        // An undo right after the continue changes nothing.
        const Cells before = g->Blocks();
        const int score = g->ds().score;
        const int slot0 = g->Offered(0), slot1 = g->Offered(1);
        g->Tap(UI::kUndoAction);
        EXPECT_EQ(g->Blocks(), before);
        EXPECT_EQ(g->ds().score, score);
        EXPECT_EQ(g->Offered(0), slot0);
        EXPECT_EQ(g->Offered(1), slot1);

        if (appRestarts) {
            g->progress().OnApplicationQuit();
            offer.reset();
            offer = std::make_unique<Offer>(&store);
            g = offer->g.get();
            EXPECT_FALSE(g->ds().isCanContinueScreen) << "the record keeps it";
        }
        SetLosingBoardWithContinue(*g);
        EXPECT_FALSE(g->ds().isCanContinueScreen);
        LoseByTracingTheBar(*g);
        EXPECT_FALSE(OfferShown());
        EXPECT_TRUE(ResultShown());
    }
}

// The video is closed early, or nothing can be shown: no grant, the ring stays where it
// stopped, the offer waits with its no-thanks button, which still leads to the result.
TEST(ContinueScenario, ASkippedOrMissingVideoLeavesTheOfferWaiting) {
    struct Case {
        const char* what;
        std::function<void(Offer&)> before;  // before the tap
        std::function<void(Offer&)> after;   // after it
    };
    const Case cases[] = {
        {"skipped", [](Offer&) {},
         [](Offer& o) {
             o.sdk.Rewarded()->RaiseClosed();
             o->Step(2);
         }},
        {"nothing to show", [](Offer& o) { o.sdk.Rewarded()->Expire(); }, [](Offer&) {}},
        {"the fallback fails",
         [](Offer& o) {
             o.sdk.Rewarded()->Expire();
             o.fallback.SetReady(true);
         },
         [](Offer& o) {
             std::thread worker([&o] { EXPECT_TRUE(o.fallback.Finish(AdShowResult::Failed)); });
             worker.join();
             o->Step(2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Offer offer;
        MovesGame& g = *offer;
        SetLosingBoardWithContinue(g);
        LoseByTracingTheBar(g);
        Wait(g, 2);
        c.before(offer);
        Messages msgs;
        g.Tap(ContinueScreen::kContinueAction);
        c.after(offer);
        const float stopped = Ring();
        Wait(g, 9);
        EXPECT_EQ(Ring(), stopped);
        EXPECT_TRUE(OfferShown());
        EXPECT_TRUE(NoThanksVisible());
        EXPECT_FALSE(ResultShown());
        EXPECT_EQ(msgs.Count(KShareData::MSG_CONTINUE_GAME_FOR_ADS), 0);
        EXPECT_EQ(g.Blocks().size(), 90u) << "the board as lost";
        g.Tap(ContinueScreen::kNoThanksAction);
        EXPECT_EQ(msgs.Count(KShareData::MSG_LOSE_SHOW_RESULT), 1);
        EXPECT_TRUE(ResultShown());
    }
}

// The fallback service ends its video after the player has declined: its grant must not
// clear the border under the result window nor store the lost game as running.
TEST(ContinueScenario, AGrantArrivingAfterTheOfferClosedIsIgnored) {
    Offer offer;
    MovesGame& g = *offer;
    SetLosingBoardWithContinue(g);
    LoseByTracingTheBar(g);
    Wait(g, 2);
    offer.sdk.Rewarded()->Expire();
    offer.fallback.SetReady(true);
    g.Tap(ContinueScreen::kContinueAction);
    ASSERT_EQ(offer.fallback.Shows().size(), 1u);
    g.Tap(ContinueScreen::kNoThanksAction);
    ASSERT_TRUE(ResultShown());
    const Cells lost = g.Blocks();
    Messages msgs;

    std::thread worker([&offer] { EXPECT_TRUE(offer.fallback.Finish(AdShowResult::Finished)); });
    worker.join();
    g.Step(3);

    EXPECT_EQ(msgs.Count(KShareData::MSG_CONTINUE_GAME_FOR_ADS), 0);
    EXPECT_EQ(g.Blocks(), lost);
    EXPECT_TRUE(g.ds().isCanContinueScreen);
    EXPECT_TRUE(ResultShown());
    ASSERT_TRUE(g.Stored());
    EXPECT_FALSE(g.Stored()->isContinueGame);
}

}  // namespace
