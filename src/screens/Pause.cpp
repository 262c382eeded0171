#include "screens/Pause.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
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
        .Id(Pause::kTweenId)
        .Unscaled();
}

Tween FadeGroup(CanvasGroup* group, float to, float duration) {
    Ref<CanvasGroup> g(group);
    return Tween::To<float>([g] { return g ? g->alpha : 0.0f; },
                            [g](float a) {
                                if (g) g->alpha = a;
                            },
                            to, duration)
        .Target(group)
        .Id(Pause::kTweenId)
        .Unscaled();
}

}  // namespace

Pause* Pause::Inst() { return FindInstance<Pause>(); }

Pause::Pause(const Pause& other)
    : Component(other), mainObj(other.mainObj), panelTrans(other.panelTrans), fadeImage(other.fadeImage),
      canvasGroup(other.canvasGroup), timeA(other.timeA) {
    need.SetOwner(this);
}

void Pause::Awake() {
    Ref<Pause> self(this);
    KWindows::Join(this, kWindowName, [self] { return self && self->Shown(); });
}

bool Pause::Shown() const {
    const GameObject* content = mainObj.Get();
    return content != nullptr && content->activeInHierarchy();
}

void Pause::Show() {
    Tween::Kill(kTweenId);
    if (Image* img = need(fadeImage.Get(), "the dimming image")) FadeImage(img, 0, 0);
    GameObject* panel = need(panelTrans.Get(), "the panel");
    if (panel) panel->transform.localScale = {0, 0, 1};
    CanvasGroup* group = need(canvasGroup.Get(), "the alpha group");
    if (group) group->alpha = 0;
    if (GameObject* content = need(mainObj.Get(), "the content")) content->SetActive(true);
    if (group) group->alpha = 1;
    if (panel) {
        Tween::LocalScaleY(panel, 1, timeA).Ease(Ease::OutBack).Id(kTweenId).Unscaled();
        Tween::LocalScaleX(panel, 1, timeA).Ease(Ease::Linear).Id(kTweenId).Unscaled();
    }
}

void Pause::Hide() {
    Tween::Kill(kTweenId);
    if (GameObject* panel = need(panelTrans.Get(), "the panel"))
        Tween::LocalScale(panel, {2, 2, 2}, timeA).Ease(Ease::InSine).Id(kTweenId).Unscaled();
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
