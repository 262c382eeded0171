/*
 * Runs the offer to continue a lost game. Showing the window starts a countdown, and the offer
 * ends through PostAndClose with one message: continue after a rewarded ad, or show the result
 * after "no thanks" or when time runs out. Every delayed call and tween carries kTweenId, so one
 * Kill stops the whole countdown.
 */
#include "screens/ContinueScreen.h"

#include "ads/KAdsReward.h"
#include "gameflow/KShareData.h"
#include "gameflow/MsgBase.h"
#include "gameflow/ProgressManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/MessageBus.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "services/KSound.h"
#include "uikit/KButton.h"

ContinueScreen* ContinueScreen::Inst() { return FindInstance<ContinueScreen>(); }

// Connects the window to its three sources: its own visibility, ad rewards and button clicks. The
// callbacks hold a Ref and test it first, because they may run after the window is gone.
void ContinueScreen::Rx() {
    Ref<ContinueScreen> self(this);
    isShow
        .Subscribe([self](const bool& on) {
            if (!self) return;
            if (on)
                self->ShowTimer();
            else
                Tween::Kill(kTweenId);  // closed by anyone: no step of the countdown is left
        })
        .AddTo(this);
    KAdsReward::eventReward()
        .Where([](const KAdsReward::Reward& r) { return r.first && r.second == kRewardName; })
        .Subscribe([self](const KAdsReward::Reward&) {
            // Only the offer on screen continues the game.
            if (!self || !self->isShow.Value()) return;
            self->PostAndClose(KShareData::MSG_CONTINUE_GAME_FOR_ADS);
        })
        .AddTo(this);
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            if (!self) return;
            if (c.first == kNoThanksAction) self->BtnClose();
            if (c.first == kContinueAction) {
                // The countdown is stopped before the ad is requested; otherwise it could run out
                // and post the lost result while the ad plays.
                self->ContinueGame();
                if (KAdsReward* reward = self->need(KAdsReward::Inst(), "the rewarded-ad flow"))
                    reward->BtnShowReward(kRewardName);
            }
        })
        .AddTo(this);
}

void ContinueScreen::ShowNoThanks(bool on) {
    if (KButton* b = KButton::GetButton(kNoThanksAction, 0)) b->gameObject()->SetActive(on);
}

// Starts the offer from the beginning. The ring stays full for pauseTime, then empties over
// timeContinue, and "no thanks" appears at three times pauseTime. With a pauseTime of 1 and a
// timeContinue of 5, say, the button shows at 3 seconds and the result is posted at 6.
void ContinueScreen::ShowTimer() {
    ShowNoThanks(false);
    Image* ring = need(timerIndicatorImage.Get(), "the countdown ring");
    if (ring) ring->fillAmount = 1;
    Tween::Kill(kTweenId);
    Ref<ContinueScreen> self(this);
    Tween::DelayedCall(pauseTime,
                       [self] {
                           if (!self) return;
                           // This delay starts inside the first one, so its two pauses are counted
                           // from the moment the ring begins to empty.
                           Tween::DelayedCall(self->pauseTime * 2,
                                              [self] {
                                                  if (self) self->ShowNoThanks(true);
                                              })
                               .Unscaled()
                               .Id(kTweenId)
                               .Target(self);
                           Ref<Image> r = self->timerIndicatorImage;
                           // Without a ring image the getter gives 0 and the setter does nothing,
                           // but the tween still completes, so the offer ends on time anyway.
                           Tween::To<float>([r] { return r ? r->fillAmount : 0.0f; },
                                            [r](float v) {
                                                if (r) r->fillAmount = v;
                                            },
                                            0.0f, self->timeContinue)
                               .Ease(Ease::Linear)
                               .Unscaled()
                               .Id(kTweenId)
                               .Target(self)
                               .OnComplete([self] {
                                   if (self) self->PostAndClose(KShareData::MSG_LOSE_SHOW_RESULT);
                               });
                       })
        .Unscaled()
        .Id(kTweenId)
        .Target(self);
    // Progress is saved as the offer opens, before the player has chosen.
    if (ProgressManager* progress = need(ProgressManager::Inst(), "the progress record")) progress->SaveProgress(false);
    KSound::Play(kClip, {.loop = false, .unique = true, .destroy = true});
}

void ContinueScreen::ContinueGame() {
    Tween::Kill(kTweenId);
    // "No thanks" is shown at once, so the player can still leave if no reward arrives.
    ShowNoThanks(true);
}

void ContinueScreen::BtnClose() {
    KSound::Click();
    Tween::Kill(kTweenId);
    PostAndClose(KShareData::MSG_LOSE_SHOW_RESULT);
}

void ContinueScreen::PostAndClose(int id) {
    // A reward, a tap and the end of the countdown can all arrive for one opening. The first to
    // get here closes the window, and the later ones find isShow false and post nothing.
    if (!isShow.Value()) return;  // each opening ends once
    rx::MessageBus::Default().Publish(MsgBase::Create(this, id, true));
    // This also runs the visibility subscription in Rx, which kills what is left of the countdown.
    isShow.SetValue(false);
}
