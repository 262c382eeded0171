/*
 * Keeps the checkmark's enabled flag in step with one boolean through ShowCheckmark, which also
 * runs on enable and start; a click goes through SetIsOn, the path that notifies listeners.
 */
#include "platform/ui/Toggle.h"

Toggle::Toggle(const Toggle& other) : Selectable(other), graphic(other.graphic), isOn_(other.isOn_) {
    copiedGraphic_.Record(other, other.graphic);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before the listeners run: one that reads IsOn() sees the new value, and one that sets
    // the same value again returns at once.
    isOn_ = on;
    ShowCheckmark();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheckmark();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Awake() {
    Selectable::Awake();
    copiedGraphic_.Apply(*this, graphic);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheckmark();
}

void Toggle::Start() {
    Selectable::Start();
    ShowCheckmark();  // the checkmark may have been set after the toggle was enabled
}

void Toggle::ShowCheckmark() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}
