// The offer after the first loss of a game: a countdown ring, a button that asks for a
// rewarded ad ("continue_for_ads") and, a little later, a no-thanks button. Everything
// timed here runs on unscaled time under the tween id "continue", so a time scale of 0
// does not stop it.
//
//   isShow true  -> ShowTimer(): the no-thanks button hidden; the ring full; the record
//                   stored with isContinueGame false (a lost game is not resumed); the clip
//                   "continue". After pauseTime the ring empties over timeContinue
//                   (Linear), and pauseTime × 2 after that start the no-thanks button shows.
//                   The ring empty: MSG_LOSE_SHOW_RESULT, the window closes.
//                   (Defaults: 1 s wait, no-thanks at 3 s, result at 9 s.)
//   "continue_for_ads" -> ContinueGame(): the countdown stops where it is, the no-thanks
//                   button shows; then KAdsReward asks for the reward "continue_game".
//   the grant (true, "continue_game") while the window shows -> MSG_CONTINUE_GAME_FOR_ADS,
//                   the window closes. A grant that arrives once the window has closed (a
//                   late callback of the fallback service after a no-thanks or the end of
//                   the countdown) is ignored: the result has been shown and the record
//                   stored as lost.
//   "no_thanks"  -> BtnClose(): the tap clip, the countdown stopped, MSG_LOSE_SHOW_RESULT,
//                   the window closes.
// A skipped or failed ad grants nothing: the window waits, ring stopped, with the
// no-thanks button. Each message is posted with the bool true and this window as sender.
#pragma once

#include "uikit/KWindow.h"

class Image;

class ContinueScreen : public KWindow {
public:
    static constexpr const char* kTweenId = "continue";
    static constexpr const char* kNoThanksAction = "no_thanks";
    static constexpr const char* kContinueAction = "continue_for_ads";
    static constexpr const char* kRewardName = "continue_game";
    static constexpr const char* kClip = "continue";

    // The live instance, else the first active one in the loaded scenes.
    static ContinueScreen* Inst();

    Ref<Image> timerIndicatorImage;  // the countdown ring; its fill runs from 1 to 0
    float timeContinue = 8;          // seconds of the countdown
    float pauseTime = 1;             // seconds before it starts

    void ShowTimer();
    void ContinueGame();
    void BtnClose();

protected:
    void Rx() override;

private:
    void ShowNoThanks(bool on);
    void PostAndClose(int id);
};
