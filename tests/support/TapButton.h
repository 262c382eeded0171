// A tap through the pointer path on a kit button found by its action: a finger down on the
// button's centre this frame and up again the next. False, and the test failed with the
// action's name, when no such button is built.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/RectTransform.h"
#include "uikit/KButton.h"

namespace testsupport {

inline bool TapButton(ScriptedEventSource& input, const std::string& action) {
    KButton* b = KButton::GetButton(action, 0);
    if (b == nullptr) {
        ADD_FAILURE() << "no button with the action " << action;
        return false;
    }
    const Vector2 at = RectTransform::ScreenCenter(*b->gameObject());
    input.PointerDown(at);
    input.PointerUp(at, 0, 1);
    return true;
}

}  // namespace testsupport
