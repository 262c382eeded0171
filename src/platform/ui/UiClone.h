// Copies of UI components for Instantiate(live object). Besides the copy itself, the
// layout is told where the copied object stood, so that code moving the copy right after
// Instantiate (by local or by anchored position) is read correctly at the first layout.
#pragma once

#include <memory>

#include "platform/engine/Component.h"

void NoteUiCopy(const Component& copy, const Component& original);

template <class T> std::unique_ptr<Component> UiClone(const T& original) {
    auto copy = std::make_unique<T>(original);
    NoteUiCopy(*copy, original);
    return copy;
}
