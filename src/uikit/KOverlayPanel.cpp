/*
 * Plays the show and hide of an overlay on a set of loose parts, and wraps that in a component
 * that also registers with KWindows. KOverlayPanel's Show and Hide only pack its references and
 * settings; ShowOverlay and HideOverlay do the work, so another kind of owner can call them with
 * its own parts. Between calls the state lives in the scene objects and in the tweens under the
 * panel's id, which is why both begin by killing that id.
 */
#include "uikit/KOverlayPanel.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "services/Accessibility.h"
#include "uikit/KNeed.h"
#include "uikit/KWindows.h"

namespace kit {
namespace {

Tween FadeImage(Image* image, float to, const OverlayMotion& m, float duration) {
    // The tween outlives this call, so its callbacks hold a Ref and test it at each step: an image
    // destroyed midway reads as 0 and is not written.
    Ref<Image> img(image);
    Tween t = Tween::To<float>([img] { return img ? img->color.a : 0.0f; },
                               [img](float a) {
                                   if (img) img->color.a = a;
                               },
                               to, duration);
    t.Target(image).Id(m.tweenId).Unscaled(m.unscaled);
    return t;
}

Tween FadeGroup(CanvasGroup* group, float to, const OverlayMotion& m) {
    Ref<CanvasGroup> g(group);
    Tween t = Tween::To<float>([g] { return g ? g->alpha : 0.0f; },
                               [g](float a) {
                                   if (g) g->alpha = a;
                               },
                               to, m.duration * Accessibility::MotionScale());
    t.Target(group).Id(m.tweenId).Unscaled(m.unscaled);
    return t;
}

}  // namespace

void ShowOverlay(const OverlayParts& parts, const OverlayMotion& m, KNeed& need) {
    Tween::Kill(m.tweenId);
    if (Image* img = need(parts.fadeImage.Get(), "the dimming image")) FadeImage(img, 0, m, 0);
    GameObject* panel = need(parts.panel.Get(), "the panel");
    // The panel is collapsed and the group made clear before the content goes on, because a
    // finished hide leaves the panel at scale 2.
    if (panel) panel->transform.localScale = {0, 0, 1};
    CanvasGroup* group = need(parts.group.Get(), "the alpha group");
    if (group) group->alpha = 0;
    if (GameObject* content = need(parts.content.Get(), "the content")) content->SetActive(true);
    if (group) group->alpha = 1;
    if (panel) {
        const float d = m.duration * Accessibility::MotionScale();
        Tween::LocalScaleY(panel, 1, d).Ease(Ease::OutBack).Id(m.tweenId).Unscaled(m.unscaled);
        Tween::LocalScaleX(panel, 1, d).Ease(Ease::Linear).Id(m.tweenId).Unscaled(m.unscaled);
    }
}

void HideOverlay(const OverlayParts& parts, const OverlayMotion& m, KNeed& need) {
    Tween::Kill(m.tweenId);
    if (GameObject* panel = need(parts.panel.Get(), "the panel"))
        Tween::LocalScale(panel, {2, 2, 2}, m.duration * Accessibility::MotionScale())
            .Ease(Ease::InSine)
            .Id(m.tweenId)
            .Unscaled(m.unscaled);
    if (Image* img = need(parts.fadeImage.Get(), "the dimming image"))
        FadeImage(img, 0, m, m.duration * Accessibility::MotionScale());
    // The completion callback runs after parts may be gone, so it captures its own copy of the
    // reference.
    Ref<GameObject> content = parts.content;
    if (CanvasGroup* group = need(parts.group.Get(), "the alpha group")) {
        FadeGroup(group, 0, m).OnComplete([content] {
            if (GameObject* c = content.Get()) c->SetActive(false);
        });
    } else if (GameObject* c = content.Get()) {
        c->SetActive(false);
    }
}

}  // namespace kit

// Both names are kept as bare pointers, so their text must outlive the panel and its copies, as
// string literals do.
KOverlayPanel::KOverlayPanel(const char* windowName, const char* tweenId, float duration, bool unscaled)
    : timeA(duration), windowName_(windowName), tweenId_(tweenId), unscaled_(unscaled) {
    need.SetOwner(this);
}

KOverlayPanel::KOverlayPanel(const KOverlayPanel& other)
    : Component(other), mainObj(other.mainObj), panelTrans(other.panelTrans), fadeImage(other.fadeImage),
      canvasGroup(other.canvasGroup), timeA(other.timeA), windowName_(other.windowName_), tweenId_(other.tweenId_),
      unscaled_(other.unscaled_) {
    // need is left out of the list above, so the copy starts with no reported names and its
    // warnings carry its own object's name.
    need.SetOwner(this);
}

void KOverlayPanel::Awake() {
    Ref<KOverlayPanel> self(this);
    // KWindows gets a question to ask, not a stored state, so activity changed from elsewhere
    // counts too. Through the Ref the answer is false once the panel is gone.
    KWindows::Join(this, windowName_, [self] { return self && self->Shown(); });
}

bool KOverlayPanel::Shown() const {
    const GameObject* content = mainObj.Get();
    return content != nullptr && content->activeInHierarchy();
}

void KOverlayPanel::Show() {
    kit::ShowOverlay({mainObj, panelTrans, fadeImage, canvasGroup}, {timeA, tweenId_, unscaled_}, need);
}

void KOverlayPanel::Hide() {
    kit::HideOverlay({mainObj, panelTrans, fadeImage, canvasGroup}, {timeA, tweenId_, unscaled_}, need);
}
