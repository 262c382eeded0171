// The accessibility window: the four option switches (colour-blind palette with patterns,
// high contrast, reduced motion, larger text) as kit switches over the Accessibility
// values, so a tap changes the look at once and is stored. Reached from a row of the
// settings window; game time stands still while it shows.
//
//   "access_open"  -> BtnOpen(): the tap clip, shown.
//   "access_close" -> BtnClose(): the tap clip, hidden.
#pragma once

#include "uikit/KActionWindow.h"

class AccessibilityScreen : public KActionWindow {
public:
    static constexpr const char* kOpenAction = "access_open";
    static constexpr const char* kCloseAction = "access_close";

    AccessibilityScreen() : KActionWindow(kOpenAction, kCloseAction) {}
    static AccessibilityScreen* Inst();
};
