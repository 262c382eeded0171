/*
 * Keeps the shop overlay in step with the rest of the game. Start closes the content and hands
 * over to Rx, which makes the subscriptions once. One stream watches whether the content is active
 * and passes that on to GameManager and KTimer; the others tie the ad button, its icon and its
 * countdown to a named timer, and a granted reward feeds back by restarting that timer.
 */
#include "screens/Shop.h"

#include "ads/KAdsReward.h"
#include "gameflow/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/Frame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/LanguageController.h"
#include "services/KLab.h"
#include "services/KSound.h"
#include "services/KTimer.h"
#include "uikit/KToast.h"

Shop* Shop::Inst() { return FindInstance<Shop>(); }

// A reference added to the class must be listed here as well, or the copies Clone() makes would
// hold it empty.
Shop::Shop(const Shop& o)
    : KOverlayPanel(o), coinShopText(o.coinShopText), price1Text(o.price1Text), price2Text(o.price2Text),
      price3Text(o.price3Text), adsRewardBtn(o.adsRewardBtn), adsRewardTimerText(o.adsRewardTimerText),
      adsRewardIconObj(o.adsRewardIconObj) {}

void Shop::Start() {
    // The content is built on, so that its texts wake in the device's language; the shop
    // starts closed.
    if (GameObject* content = mainObj.Get()) content->SetActive(false);
    Rx();
}

void Shop::Rx() {
    Ref<Shop> self(this);
    // Taken once: if mainObj is pointed elsewhere later, the watcher still follows this object.
    Ref<GameObject> content = mainObj;
    rx::EveryValueChanged([content] { return content && content->activeInHierarchy(); })
        .Subscribe([self](const bool& on) {
            if (!self) return;
            if (GameManager* gm = self->need(GameManager::Inst(), "the game manager")) gm->isGameOn.SetValue(!on);
            if (on)
                if (KTimer* timers = self->need(KTimer::Inst(), "the named timers")) timers->LoadTimers();
        })
        .AddTo(this);

    KTimer* timers = need(KTimer::Inst(), "the named timers");
    Tmr* timer = timers ? timers->GetTimer(kTimer) : nullptr;
    if (!timer) return;
    // The timer is a raw pointer obtained from KTimer, so the handlers below test its owner before
    // they rely on it.
    Ref<KTimer> owner(timers);
    timer->isTimeOff
        .Subscribe([self, owner, timer](const bool& full) {
            if (!self || !owner) return;
            (void)timer;
            if (Button* b = self->adsRewardBtn.Get()) b->interactable = full;
            if (GameObject* icon = self->adsRewardIconObj.Get()) icon->SetActive(full);
            if (Text* t = self->adsRewardTimerText.Get()) t->gameObject()->SetActive(!full);
        })
        .AddUntilDisabled(this);
    timer->time
        .Subscribe([self, owner, timer](const float& t) {
            if (!self || !owner) return;
            // The time counts up towards maxTime: with a maximum of 300 and 180 elapsed, 120
            // seconds are left and shown.
            if (Text* text = self->adsRewardTimerText.Get()) text->text = KLab::TimeString(timer->maxTime - t, 1);
        })
        .AddUntilDisabled(this);
    KAdsReward::eventReward()
        .Where([](const KAdsReward::Reward& r) { return r.first && r.second == kRewardName; })
        .Subscribe([owner](const KAdsReward::Reward&) {
            if (!owner) return;
            owner->SetTimer(kTimer, 0);
            owner->SaveTimers();
        })
        .AddUntilDisabled(this);
}

void Shop::BtnClose() { KSound::Click(); }

void Shop::ShowToast() { KToast::Show(LanguageController::GetString(kToastCode), ""); }
