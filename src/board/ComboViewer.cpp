/*
 * Plays the combo label as a chain of tweens sharing one id: alpha and scale rise together, and
 * the end of the scale tween starts the delayed fade-out. With the default times a label lasts 0.3
 * + 0.5 + 0.3 = 1.1 s.
 */
#include "board/ComboViewer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "services/KSound.h"

ComboViewer* ComboViewer::Inst() { return FindInstance<ComboViewer>(); }

void ComboViewer::Awake() { SetAlpha(0); }

float ComboViewer::Alpha() const {
    if (const CanvasGroup* g = alphaGroup.Get()) return g->alpha;
    if (const Text* t = text.Get()) return t->color.a;
    return 0;
}

void ComboViewer::SetAlpha(float a) {
    if (CanvasGroup* g = alphaGroup.Get())
        g->alpha = a;
    else if (Text* t = text.Get())
        t->color.a = a;
}

void ComboViewer::Show(int num) {
    if (Text* t = text.Get()) t->text = Label(num);
    // Stops whatever is left of the previous label, its waiting fade-out included, which would
    // otherwise dim the new one.
    Tween::Kill(kTweenId);
    KSound::Play(clips::kCombo);
    SetAlpha(0);
    GameObject* label = gameObject();
    label->transform.localScale = {0.7f, 0.7f, 1};
    // The tween callbacks run later and check this reference, since the component may be gone by
    // then.
    Ref<ComboViewer> self(this);
    auto getAlpha = [self] { return self ? self->Alpha() : 0.0f; };
    auto setAlpha = [self](float a) {
        if (self) self->SetAlpha(a);
    };
    Tween::To<float>(getAlpha, setAlpha, 1, timeShow).Id(kTweenId).Target(label);
    Tween::LocalScale(label, {1, 1, 1}, timeShow)
        .Ease(Ease::OutBack)
        .Id(kTweenId)
        .OnComplete([self, getAlpha, setAlpha] {
            if (!self) return;
            Tween::To<float>(getAlpha, setAlpha, 0, self->timeShow)
                .Delay(self->timePause)
                .Id(kTweenId)
                .Target(self->gameObject());
        });
}
