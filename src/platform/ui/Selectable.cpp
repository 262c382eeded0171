/*
 * Turns pointer callbacks and the interactable switches into a colour tint on a graphic. The
 * callbacks only record flags; Update compares the state they imply with the state last shown,
 * then starts a fade or moves the running one on. Overrides of Awake, OnEnable and Update in
 * derived widgets have to call these versions, as Slider does, or the copied target and the tint
 * are not kept up.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"

Selectable::Selectable(const Selectable& other)
    : Component(other), interactable(other.interactable), targetGraphic(other.targetGraphic),
      transition(other.transition), colors(other.colors) {
    // The copy starts with clear pointer flags and no fade; the recorded target is applied to it
    // later, in Awake.
    copiedTarget_.Record(other, other.targetGraphic);
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    return gameObject() == nullptr || GroupState::Of(*gameObject()).interactable;
}

SelectionState Selectable::CurrentState() const {
    // The order sets the precedence: disabled beats pressed, and pressed beats highlighted, even
    // after the pointer has left the widget.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

Color Selectable::StateColor(SelectionState s) const {
    Color c = colors.normalColor;
    switch (s) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    const float m = colors.colorMultiplier;
    return {std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f), std::min(c.a * m, 1.0f)};
}

void Selectable::OnPointerEnter(PointerEventData&) { isPointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { isPointerInside_ = false; }
void Selectable::OnPointerDown(PointerEventData&) { isPointerDown_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { isPointerDown_ = false; }

void Selectable::Awake() {
    gameObject()->isRect = true;
    copiedTarget_.Apply(*this, targetGraphic);
}

void Selectable::OnEnable() {
    shownState_ = CurrentState();
    ApplyTint(true);
}

void Selectable::Start() {
    // The target may have been set after the widget was enabled.
    ApplyTint(true);
}

void Selectable::OnDisable() {
    // Cleared so that the widget does not come back pressed or highlighted when it is enabled
    // again.
    isPointerInside_ = isPointerDown_ = false;
    shownState_ = SelectionState::Normal;
    ApplyTint(true);
}

void Selectable::Update() {
    StepTint();
    if (fading_) Engine::Current().RequestFrame();  // a colour fade moves every frame
}

void Selectable::StepTint() {
    const SelectionState s = CurrentState();
    if (s != shownState_) {
        shownState_ = s;
        ApplyTint(false);
        return;
    }
    if (!fading_) return;
    Graphic* g = TargetGraphic();
    if (!g) {
        fading_ = false;
        return;
    }
    fadeElapsed_ += Time::unscaledDeltaTime();
    // After 0.025 s of a 0.1 s fade t is 0.25; a duration set to 0 during a fade ends it in this
    // step.
    const float t = colors.fadeDuration > 0 ? std::min(fadeElapsed_ / colors.fadeDuration, 1.0f) : 1.0f;
    g->tintColor = t >= 1 ? fadeTo_ : Color::Lerp(fadeFrom_, fadeTo_, t);
    if (t >= 1) fading_ = false;
}

void Selectable::ApplyTint(bool instant) {
    Graphic* g = TargetGraphic();
    if (!g || transition != Transition::ColorTint) {
        fading_ = false;
        return;
    }
    fadeTo_ = StateColor(shownState_);
    if (instant || colors.fadeDuration <= 0) {
        g->tintColor = fadeTo_;
        fading_ = false;
        return;
    }
    // Starting from the colour now on the graphic keeps a fade that interrupts another from
    // jumping.
    fadeFrom_ = g->tintColor;
    fadeElapsed_ = 0;
    fading_ = true;
}
