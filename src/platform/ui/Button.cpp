/*
 * Passes a pointer click on to onClick, unless the button is inactive or not interactable.
 */
#include "platform/ui/Button.h"

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}
