// The conductor of the game scene. When it first becomes active it turns multi-touch off,
// asks for 60 frames a second and runs the start sequence; from then on it reacts to the
// game's messages: the first loss of a game opens the continue offer (a later one, or a
// game whose record has no continue left, the result window), a granted continue clears
// the board's border, a restart resets the record and
// the board behind the fade screen. It also carries the running game's shared switches:
// free-figure mode for the board and the flags the screens set.
//
// Start sequence (StartGame), in this order, each step relying on the ones before:
//   progress record Init -> grid Init -> board SetStart -> board Rx -> HUD Init ->
//   reward controller Init -> boosts Rx -> tutorial Init -> this component's Rx.
// The steps are one table in StartGame; a step whose component is missing from the scene
// is logged once and skipped.
//
// Restart (RestartGame): the fade screen covers the view; at its covered moment (at once
// when it already covers) the interstitial gets its chance, the record is reset for a new
// game, the board is cleared and dealt anew and the result and settings windows are hidden. A restart
// asked while one already waits for the cover is ignored: the reset runs once. (When the
// cover it waited for was called off — the fade screen uncovered without covering — the
// next restart waits afresh.)
#pragma once

#include "platform/engine/Component.h"
#include "platform/rx/Group.h"
#include "platform/rx/Property.h"
#include "uikit/KNeed.h"

class GameManager : public Component {
public:
    static constexpr int kTargetFrameRate = 60;

    // The live instance, else the first active one in the loaded scenes.
    static GameManager* Inst();

    GameManager() { need.SetOwner(this); }
    GameManager(const GameManager& other);

    // Any four traced cells are placed as they are, and the offered figures stay.
    bool isFreeFigure = false;
    // Shared state for scene bindings; the shop and tap-to-continue overlays write the first two.
    rx::Property<bool> isGameOn{true};
    rx::Property<bool> isTapToContinue{false};
    rx::Property<bool> isCanTouch{true};
    rx::Property<bool> isPause{false};
    rx::Property<bool> isResult{false};

    // The start sequence above.
    void StartGame();
    // The four message reactions, tied to this component's lifetime: lose, show result,
    // continue for ads, restart.
    void Rx();
    // Opens the result window.
    void LoseGame();
    // A new game behind the fade screen (see above).
    void RestartGame();
    // Posts MSG_LOSE_GAME (data true) as the lose check does, on any board.
    void FakeLoseTest();

    // True from a restart until its reset has run.
    bool RestartWaiting() const { return restartWaiting_; }

protected:
    void Awake() override;

private:
    void ResetForNewGame();

    bool rxDone_ = false;
    bool restartWaiting_ = false;
    rx::Group restartWait_;  // the wait for the cover
    KNeed need;
};
