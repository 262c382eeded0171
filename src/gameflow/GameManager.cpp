/*
 * Starts the scene's components one after another, then steers play by reacting to bus messages.
 * Awake runs StartGame, whose last step, Rx, subscribes the reactions. A loss is routed by the
 * record's isCanContinueScreen flag to the continue offer or to LoseGame. A restart passes from
 * RestartGame, which waits for the fade screen, to ResetForNewGame; restartWaiting_ and
 * restartWait_ keep that wait single.
 */
#include "gameflow/GameManager.h"

#include <functional>
#include <string>

#include "ads/MarletController.h"
#include "board/BoostController.h"
#include "board/Field.h"
#include "board/FieldController.h"
#include "gameflow/KShareData.h"
#include "gameflow/LifetimeStats.h"
#include "gameflow/MsgBase.h"
#include "gameflow/ProgressManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/rx/MessageBus.h"
#include "platform/ui/GraphicRaycaster.h"
#include "screens/ContinueScreen.h"
#include "screens/RewardController.h"
#include "screens/ResultScreen.h"
#include "screens/SettingScreen.h"
#include "screens/TutorialController.h"
#include "screens/UI.h"
#include "uikit/KFadeScreen.h"

namespace {

// Messages of every id share one stream; id is captured by value because the filter outlives this
// call.
rx::Observable<MsgBase> Messages(int32_t id) {
    return rx::MessageBus::Default().Receive<MsgBase>().Where([id](const MsgBase& m) { return m.id == id; });
}

}  // namespace

GameManager* GameManager::Inst() { return FindInstance<GameManager>(); }

// The copy takes the switches' current values but not their subscribers. rxDone_, restartWaiting_
// and restartWait_ begin at their defaults, so a copy makes its own subscriptions and inherits no
// pending restart.
GameManager::GameManager(const GameManager& other)
    : Component(other), isFreeFigure(other.isFreeFigure), isGameOn(other.isGameOn.Value()),
      isTapToContinue(other.isTapToContinue.Value()), isCanTouch(other.isCanTouch.Value()),
      isPause(other.isPause.Value()), isResult(other.isResult.Value()) {
    need.SetOwner(this);
}

void GameManager::Awake() {
    Engine& engine = Engine::Current();
    engine.multiTouchEnabled = false;
    engine.targetFrameRate = kTargetFrameRate;
    StartGame();
}

void GameManager::StartGame() {
    // One row per step, in the order of the sequence.
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // Each step looks up its component when it runs, not when the table is built, so one that
    // appears during an earlier step is still found.
    const Step steps[] = {
        {"the progress record",
         [this] {
             if (auto* p = need(ProgressManager::Inst(), "the progress record")) p->Init();
         }},
        {"the board grid",
         [this] {
             if (auto* f = need(Field::Inst(), "the board grid")) f->Init();
         }},
        {"the board set-up",
         [this] {
             if (auto* fc = need(FieldController::Inst(), "the board controller")) fc->SetStart();
         }},
        {"the tracing",
         [this] {
             if (auto* fc = need(FieldController::Inst(), "the board controller")) fc->Rx();
         }},
        {"the HUD",
         [this] {
             if (auto* hud = need(UI::Inst(), "the HUD")) hud->Init();
         }},
        {"the reward controller",
         [this] {
             if (auto* r = need(RewardController::Inst(), "the reward controller")) r->Init();
         }},
        {"the boosts",
         [this] {
             if (auto* b = need(BoostController::Inst(), "the boost controller")) b->Rx();
         }},
        {"the tutorial",
         [this] {
             if (auto* t = need(TutorialController::Inst(), "the tutorial")) t->Init();
         }},
        {"the game manager's messages", [this] { Rx(); }},
    };
    for (const Step& step : steps) step.run();
}

void GameManager::Rx() {
    // StartGame is public and may run again; without this check one MSG_LOSE_GAME would then be
    // handled twice.
    if (rxDone_) return;  // one set of reactions per game manager
    rxDone_ = true;
    Ref<GameManager> self(this);
    Messages(KShareData::MSG_LOSE_GAME)
        .Subscribe([self](const MsgBase&) {
            if (!self) return;
            ProgressManager* progress = self->need(ProgressManager::Inst(), "the progress record");
            // SetNewGame raises the flag and a granted continue lowers it, so a loss after the
            // continue goes to the result. A missing record or offer also falls through to
            // LoseGame.
            if (progress && progress->ds.isCanContinueScreen) {
                if (auto* offer = self->need(ContinueScreen::Inst(), "the continue offer")) {
                    offer->isShow.SetValue(true);
                    return;
                }
            }
            self->LoseGame();
        })
        .AddTo(this);
    Messages(KShareData::MSG_LOSE_SHOW_RESULT)
        .Subscribe([self](const MsgBase&) {
            // Skips the isCanContinueScreen test, which would open the offer again if the flag is
            // still set.
            if (self) self->LoseGame();
        })
        .AddTo(this);
    Messages(KShareData::MSG_CONTINUE_GAME_FOR_ADS)
        .Subscribe([self](const MsgBase&) {
            if (!self) return;
            if (auto* p = self->need(ProgressManager::Inst(), "the progress record")) p->ds.isCanContinueScreen = false;
            if (auto* fc = self->need(FieldController::Inst(), "the board controller")) fc->ClearBlocksAround();
        })
        .AddTo(this);
    Messages(KShareData::MSG_RESTART_GAME)
        .Subscribe([self](const MsgBase&) {
            if (self) self->RestartGame();
        })
        .AddTo(this);
}

void GameManager::LoseGame() {
    if (auto* result = need(ResultScreen::Inst(), "the result window")) result->isShow.SetValue(true);
}

void GameManager::RestartGame() {
    if (restartWaiting_) {
        // An enabled raycaster is taken as the sign that the cover is still coming; with none, or
        // a disabled one, the earlier wait is replaced.
        const GraphicRaycaster* covering = KFadeScreen::raycaster();
        if (covering != nullptr && covering->enabled()) {
            Log::Info("GameManager: a restart already waits for the fade screen to cover; this one is ignored");
            return;
        }
        Log::Warning("GameManager: the cover a restart waited for was called off; this restart waits afresh");
    }
    // The earlier subscription has to go first, or the next cover would run the reset once for
    // each wait.
    restartWait_.Clear();
    // Set before subscribing, because a screen that already covers runs the callback during
    // Subscribe; set afterwards, the flag would stay true with no wait left.
    restartWaiting_ = true;
    KFadeScreen::Show("", true);
    Ref<GameManager> self(this);
    // The covered moment; a screen that already covers counts at once.
    KFadeScreen::isShow()
        .Where([](const bool& covered) { return covered; })
        .First()
        .Subscribe([self](const bool&) {
            if (!self) return;
            self->restartWaiting_ = false;
            self->ResetForNewGame();
        })
        .AddTo(restartWait_);
}

void GameManager::ResetForNewGame() {
    Ads::MarletController::SceneLoading();
    // Must come before SetNewGame, which zeroes the score EndGame reads: a game left at 120 points
    // is counted with 120, in the other order with 0.
    if (auto* stats = LifetimeStats::Inst()) stats->EndGame();  // a game left for a new one still counts
    if (auto* p = need(ProgressManager::Inst(), "the progress record")) p->SetNewGame();
    if (auto* fc = need(FieldController::Inst(), "the board controller")) {
        fc->ClearBlocks();
        fc->SetStart();
    }
    if (auto* result = need(ResultScreen::Inst(), "the result window")) result->isShow.SetValue(false);
    if (auto* settings = need(SettingScreen::Inst(), "the settings window")) settings->isShow.SetValue(false);
}

void GameManager::FakeLoseTest() {
    // Takes the ordinary message path, so while a continue is left this leads to the offer, not
    // straight to the result window.
    rx::MessageBus::Default().Publish(MsgBase::Create(this, KShareData::MSG_LOSE_GAME, true));
}
