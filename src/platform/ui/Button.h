// A push button: onClick fires when a press is released over the button while it is
// interactable.
#pragma once

#include <memory>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiClone.h"
#include "platform/ui/UiEvent.h"

class Button : public Selectable, public IPointerClick {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    std::unique_ptr<Component> Clone() const override { return UiClone(*this); }
};
