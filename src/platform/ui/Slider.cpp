/*
 * Holds a value within a range and shows it through the anchors of a fill and a handle. Pointer
 * input becomes a fraction of the track, then a value, and runs through Set, which stores the
 * clamped result, redraws and notifies. Update rewrites the anchors from the current value, so
 * anchors of those two objects changed elsewhere do not last.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

Slider::Slider(const Slider& other)
    : Selectable(other), minValue(other.minValue), maxValue(other.maxValue), wholeNumbers(other.wholeNumbers),
      direction(other.direction), fillRect(other.fillRect), handleRect(other.handleRect), value_(other.value_) {
    copiedFill_.Record(other, other.fillRect);
    copiedHandle_.Record(other, other.handleRect);
}

float Slider::Clamp(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Clamped on reading as well, because the range is public and may have changed since value_ was
// stored.
float Slider::Value() const { return Clamp(value_); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    // Compared after clamping, so dragging on past the end of the track notifies once; listeners
    // run last and find the value and the anchors already updated.
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

float Slider::NormalizedValue() const {
    // Avoids a division by zero; otherwise 15 in a range of 10 to 20 gives 0.5.
    if (maxValue == minValue) return 0;
    return std::clamp((Value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const int axis = Vertical() ? 1 : 0;
    auto set = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (GameObject* f = fillRect.Get()) {
        // Across the axis the fill spans its whole parent. A fraction of 0.25 fills 0 to 0.25, or
        // 0.75 to 1 when reversed.
        Vector2 lo{0, 0}, hi{1, 1};
        if (Reversed())
            set(lo, 1 - t);
        else
            set(hi, t);
        f->rect.anchorMin = lo;
        f->rect.anchorMax = hi;
    }
    if (GameObject* h = handleRect.Get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        const float at = Reversed() ? 1 - t : t;
        set(lo, at);
        set(hi, at);
        h->rect.anchorMin = lo;
        h->rect.anchorMax = hi;
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    // The track is the rectangle the handle or the fill moves in.
    GameObject* track = gameObject();
    if (GameObject* h = handleRect.Get(); h && h->Parent())
        track = h->Parent();
    else if (GameObject* f = fillRect.Get(); f && f->Parent())
        track = f->Parent();
    const Rect r = RectTransform::LocalRect(*track);
    const Vector2 p = RectTransform::ScreenToLocal(*track, e.position);
    // Local x counts from the pivot: with r.x = -100 and width 200, p.x = 50 gives 0.75, which a
    // reversed slider turns into 0.25.
    float t = Vertical() ? (r.height > 0 ? (p.y - r.y) / r.height : 0) : (r.width > 0 ? (p.x - r.x) / r.width : 0);
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    e.useDragThreshold = false;  // the handle follows the finger from the first move
    SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetFromPointer(e);
}

void Slider::Awake() {
    Selectable::Awake();
    copiedFill_.Apply(*this, fillRect);
    copiedHandle_.Apply(*this, handleRect);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::Update() {
    Selectable::Update();
    // Cheap, and keeps the bar right when the range is changed by hand.
    UpdateVisuals();
}
