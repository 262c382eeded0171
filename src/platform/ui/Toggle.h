// A checkbox: a click flips isOn; the checkmark graphic is shown exactly while it is on.
#pragma once

#include <memory>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiClone.h"
#include "platform/ui/UiEvent.h"

class Toggle : public Selectable, public IPointerClick {
public:
    Ref<Graphic> graphic;  // the checkmark
    UiEvent<bool> onValueChanged;

    Toggle() = default;
    Toggle(const Toggle& other);

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);  // notifies onValueChanged when the state changes
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    std::unique_ptr<Component> Clone() const override { return UiClone(*this); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void ShowCheckmark();

    bool isOn_ = false;
    CopiedRef<Graphic> copiedGraphic_;
};
