// A slider: a value between minValue and maxValue (whole numbers on request) that a
// press or a drag on the slider sets from the pointer position. The fill rectangle
// stretches from the start to the value, the handle stands at the value.
#pragma once

#include <memory>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiClone.h"
#include "platform/ui/UiEvent.h"

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDrag {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<GameObject> fillRect;
    Ref<GameObject> handleRect;
    UiEvent<float> onValueChanged;

    Slider() = default;
    Slider(const Slider& other);

    float Value() const;     // clamped to the current range
    void SetValue(float v);  // notifies onValueChanged when the value changes
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    std::unique_ptr<Component> Clone() const override { return UiClone(*this); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& e);
    bool Vertical() const {
        return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    }
    bool Reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }

    float value_ = 0;
    CopiedRef<GameObject> copiedFill_;
    CopiedRef<GameObject> copiedHandle_;
};
