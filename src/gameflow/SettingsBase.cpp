/*
 * Maps the test-mode switch to one of two opaque marker colours.
 */
#include "gameflow/SettingsBase.h"

Color SettingsBase::IsTest() const { return isTestMode ? Color(1, 0.2f, 0.2f, 1) : Color(0.2f, 1, 0.2f, 1); }
