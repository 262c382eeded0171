/*
 * Carries a slider widget's value into the store and into sliderValue. Awake goes the other way
 * once, from store to widget, and has to come before OnEnable starts its watch, or the widget's
 * own starting value would be stored over the saved one.
 */
#include "uikit/KSlider.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/rx/Frame.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Slider.h"

KSlider* KSlider::GetSlider(const std::string& nameObject) {
    for (KSlider* s : Engine::Current().FindAll<KSlider>())
        if (s->nameSlider == nameObject) return s;
    Log::Error("Слайдера с именем <b>" + nameObject + ">/b> не существует");
    return nullptr;
}

void KSlider::Awake() {
    if (!slider) slider = GetComponent<Slider>();
    // With nothing stored, the value set on the component stays and so acts as the default;
    // nameSlider must be set by now.
    sliderValue.SetValue(Host::Store().GetFloat(nameSlider, sliderValue.Value()));
    if (Slider* s = slider.Get())
        s->SetValue(sliderValue.Value());
    else
        Log::Warning("KSlider " + nameSlider + ": no slider widget to follow");
}

void KSlider::OnEnable() {
    Ref<Slider> widget = slider;
    if (!widget) return;
    Ref<KSlider> self(this);
    // A widget that has gone keeps the last value, so nothing new is stored.
    rx::EveryValueChanged([widget, self] { return widget ? widget->Value()
                                               : self    ? self->sliderValue.Value()
                                                         : 0.0f; })
        .Subscribe([self](const float& v) {
            if (!self) return;
            // Stored first, so a listener of sliderValue that reads the store finds the new
            // number.
            Host::Store().SetFloat(self->nameSlider, v);
            self->sliderValue.SetValue(v);
        })
        .AddUntilDisabled(this);
}
