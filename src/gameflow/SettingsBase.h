// The designers' tunable values: the boost icon colours, the short animation time and the
// test-mode switch. One asset, shared through Setting::Inst()->settings.
#pragma once

#include <cstdint>

#include "platform/engine/Math.h"

class SettingsBase {
public:
    // A marker colour for test builds: red in test mode, green otherwise.
    Color IsTest() const;

    bool isTestMode = false;
    Color selectedColor = Color::Rgb(0xF0A04B);  // armed boost: a warm amber
    Color defaultColor = Color::Rgb(0xC9D3E0);   // idle boost, gift buttons: a soft grey-blue
    float timeA = 0.3f;                          // seconds
    // Kept with the asset for later designs; nothing reads them yet.
    int32_t coinForAds = 50;
    float chanceCoinInBlock = 0.01f;
    int32_t costBoost1 = 5;
    int32_t maxNumberBlock = 5;
};
