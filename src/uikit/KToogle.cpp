/*
 * A press only flips isOn; the link made in OnEnable passes the change to ShowState, which stores
 * and animates it. Code that sets isOn on an enabled toggle therefore gets the same saving and
 * animation as a tap, without the sound. Awake has to load the saved state before that link
 * exists, or the starting value would be written over it.
 */
#include "uikit/KToogle.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "services/KSound.h"
#include "uikit/KPointer.h"

KToogle* KToogle::GetToggle(const std::string& nameObject) {
    for (KToogle* t : Engine::Current().FindAll<KToogle>())
        if (t->nameToggle == nameObject) return t;
    Log::Error("Переключателя с именем <b>" + nameObject + ">/b> не существует");
    return nullptr;
}

// The present isOn is the default when nothing is stored; a stored number above 0 reads as on.
void KToogle::Awake() { isOn.SetValue(Host::Store().GetInt(nameToggle, isOn.Value() ? 1 : 0) > 0); }

void KToogle::OnEnable() {
    Ref<KToogle> self(this);
    if (Image* tap = mainImage.Get()) {
        kit::OnPointer(*tap->gameObject(), PointerEventKind::Down, [self](PointerEventData&) {
            if (!self) return;
            self->isOn.SetValue(!self->isOn.Value());
            if (self->isOn.Value())
                KSound::Click();
            else
                KSound::ClickBack();
        }).AddUntilDisabled(this);
    } else {
        Log::Warning("KToogle " + nameToggle + ": no mainImage to take presses from");
    }
    isOn.Subscribe([self](const bool& on) {
            if (self) self->ShowState(on, true);
        })
        .AddUntilDisabled(this);
}

void KToogle::ShowState(bool on, bool isAnmimation) {
    Host::Store().SetInt(nameToggle, on ? 1 : 0);
    const float d = isAnmimation ? timeAnimation : 0;
    // A state shown during the animation of the other one takes over from where it is.
    Tween::Kill(nameToggle);
    // The picker and both fades carry nameToggle as their id, which lets the one Kill above stop
    // them all; toggles sharing a name would also stop each other's animation.
    if (GameObject* picker = pickerRect.Get())
        Tween::AnchoredPositionX(picker, on ? moveXRange.y : moveXRange.x, d).Id(nameToggle);
    auto fade = [this, d](const Ref<CanvasGroup>& group, float to) {
        CanvasGroup* g = group.Get();
        if (g == nullptr) return;
        // The tween may outlive the caption, so it holds a Ref and checks it at each read and
        // write.
        Ref<CanvasGroup> target = g;
        Tween::To<float>([target] { return target ? target->alpha : 0.0f; },
                         [target](float a) {
                             if (target) target->alpha = a;
                         },
                         to, d)
            .Id(nameToggle)
            .Target(g);
    };
    fade(textOnCanvasGroup, on ? 1.0f : 0.0f);
    fade(textOffCanvasGroup, on ? 0.0f : 1.0f);
}
