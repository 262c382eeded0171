/*
 * Gives callers the accessibility window by looking up its instance.
 */
#include "screens/AccessibilityScreen.h"

#include "platform/engine/Engine.h"

AccessibilityScreen* AccessibilityScreen::Inst() { return FindInstance<AccessibilityScreen>(); }
