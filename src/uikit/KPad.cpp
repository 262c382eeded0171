/*
 * Slides a panel in and out by tweens as isOpen changes. OnEnable subscribes to the value, and its
 * callback picks Show or Hide. Opening reaches the linked pads through their own isOpen, so an
 * enabled one closes by its own Hide.
 */
#include "uikit/KPad.h"

#include "ads/MarletController.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"

void KPad::OnEnable() {
    Tween::Kill(TweenId());
    // The shift comes before the subscription, which delivers the current value at once: an open
    // pad resting at 0 starts from -360 with the default deltaMoveX.
    if (GameObject* panel = panelRect.Get()) panel->rect.anchoredPosition.x += deltaMoveX;
    Ref<KPad> self(this);
    isOpen
        .Subscribe([self](const bool& open) {
            KPad* pad = self.Get();
            if (!pad) return;
            if (open)
                pad->Show();
            else
                pad->Hide();
        })
        .AddUntilDisabled(this);
}

void KPad::Show() {
    const std::string id = TweenId();
    Tween::Kill(id);
    if (GameObject* panel = panelRect.Get()) Tween::AnchoredPositionX(panel, 0, timeA).Ease(Ease::OutBack).Id(id);
    // A pad listed among its own links is passed over, or opening it would close it again.
    for (const Ref<KPad>& link : linkPads)
        if (KPad* other = link.Get(); other && other != this) other->isOpen.SetValue(false);
    Ads::MarletController::SceneLoading();
}

void KPad::Hide() {
    const std::string id = TweenId();
    Tween::Kill(id);
    Ref<GameObject> content = mainObj;
    GameObject* panel = panelRect.Get();
    if (!panel) {
        if (GameObject* c = content.Get()) c->SetActive(false);
        return;
    }
    Tween::AnchoredPositionX(panel, deltaMoveX, timeA * 0.5f).Id(id).OnComplete([content] {
        if (GameObject* c = content.Get()) c->SetActive(false);
    });
}
