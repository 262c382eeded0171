#include "screens/Shop.h"

#include "ads/KAdsReward.h"
#include "gameflow/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/Frame.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/LanguageController.h"
#include "services/KLab.h"
#include "services/KSound.h"
#include "services/KTimer.h"
#include "uikit/KToast.h"
#include "uikit/KWindows.h"

namespace {

Tween FadeImage(Image* image, float to, float duration) {
    Ref<Image> img(image);
    return Tween::To<float>([img] { return img ? img->color.a : 0.0f; },
                            [img](float a) {
                                if (img) img->color.a = a;
                            },
                            to, duration)
        .Target(image)
        .Id(Shop::kTweenId);
}

Tween FadeGroup(CanvasGroup* group, float to, float duration) {
    Ref<CanvasGroup> g(group);
    return Tween::To<float>([g] { return g ? g->alpha : 0.0f; },
                            [g](float a) {
                                if (g) g->alpha = a;
                            },
                            to, duration)
        .Target(group)
        .Id(Shop::kTweenId);
}

}  // namespace

Shop* Shop::Inst() { return FindInstance<Shop>(); }

Shop::Shop(const Shop& o)
    : Component(o), mainObj(o.mainObj), panelTrans(o.panelTrans), fadeImage(o.fadeImage), canvasGroup(o.canvasGroup),
      coinShopText(o.coinShopText), price1Text(o.price1Text), price2Text(o.price2Text), price3Text(o.price3Text),
      adsRewardBtn(o.adsRewardBtn), adsRewardTimerText(o.adsRewardTimerText), adsRewardIconObj(o.adsRewardIconObj),
      timeA(o.timeA) {
    need.SetOwner(this);
}

void Shop::Awake() {
    Ref<Shop> self(this);
    KWindows::Join(this, kWindowName, [self] {
        const GameObject* content = self ? self->mainObj.Get() : nullptr;
        return content != nullptr && content->activeInHierarchy();
    });
}

void Shop::Start() {
    // The content is built on, so that its texts wake in the device's language; the shop
    // starts closed.
    if (GameObject* content = mainObj.Get()) content->SetActive(false);
    Rx();
}

void Shop::Rx() {
    Ref<Shop> self(this);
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

void Shop::Show() {
    Tween::Kill(kTweenId);
    if (Image* img = need(fadeImage.Get(), "the dimming image")) FadeImage(img, 0, 0);
    GameObject* panel = need(panelTrans.Get(), "the panel");
    if (panel) panel->transform.localScale = {0, 0, 1};
    CanvasGroup* group = need(canvasGroup.Get(), "the alpha group");
    if (group) group->alpha = 0;
    if (GameObject* content = need(mainObj.Get(), "the content")) content->SetActive(true);
    if (group) group->alpha = 1;
    if (panel) {
        Tween::LocalScaleY(panel, 1, timeA).Ease(Ease::OutBack).Id(kTweenId);
        Tween::LocalScaleX(panel, 1, timeA).Ease(Ease::Linear).Id(kTweenId);
    }
}

void Shop::Hide() {
    Tween::Kill(kTweenId);
    if (GameObject* panel = need(panelTrans.Get(), "the panel"))
        Tween::LocalScale(panel, {2, 2, 2}, timeA).Ease(Ease::InSine).Id(kTweenId);
    if (Image* img = need(fadeImage.Get(), "the dimming image")) FadeImage(img, 0, timeA);
    Ref<GameObject> content = mainObj;
    if (CanvasGroup* group = need(canvasGroup.Get(), "the alpha group")) {
        FadeGroup(group, 0, timeA).OnComplete([content] {
            if (GameObject* c = content.Get()) c->SetActive(false);
        });
    } else if (GameObject* c = content.Get()) {
        c->SetActive(false);
    }
}

void Shop::BtnClose() { KSound::Click(); }

void Shop::ShowToast() { KToast::Show(LanguageController::GetString(kToastCode), ""); }
