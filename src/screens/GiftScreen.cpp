/*
 * Two windows listen to the same stream of button clicks and turn their own action names into
 * changes of isShow. Clicks with other names fall through both handlers. The counts are neither
 * rolled nor granted here.
 */
#include "screens/GiftScreen.h"

#include "platform/engine/Engine.h"
#include "screens/GiftItem.h"
#include "services/KSound.h"
#include "uikit/KButton.h"

GiftScreen* GiftScreen::Inst() { return FindInstance<GiftScreen>(); }

void GiftScreen::BtnOpen() {
    KSound::Click();
    isShow.SetValue(true);
}

void GiftScreen::BtnTake() {
    KSound::Click();
    isShow.SetValue(false);
}

void GiftScreen::Rx() {
    Ref<GiftScreen> self(this);
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            if (!self) return;
            if (c.first == kOpenAction) self->BtnOpen();
            if (c.first == kTakeAction) self->BtnTake();
        })
        .AddTo(this);
}

RewardAdsScreen* RewardAdsScreen::Inst() { return FindInstance<RewardAdsScreen>(); }

void RewardAdsScreen::BtnOpen() {
    KSound::Click();
    isShow.SetValue(true);
}

void RewardAdsScreen::BtnClose() {
    KSound::Click();
    isShow.SetValue(false);
}

// The kTakeAction click has no branch in this handler, so it leaves the window open by itself.
void RewardAdsScreen::Rx() {
    Ref<RewardAdsScreen> self(this);
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            if (!self) return;
            if (c.first == kOpenAction) self->BtnOpen();
            if (c.first == kCloseAction) self->BtnClose();
        })
        .AddTo(this);
}
